// The models on which the page's converter is held against the tool, each
// with what the tool's messages must show for the model to test what its
// name says: the sample (a block of every tag), a generated mixed model of
// 2 MiB (blocks larger than a read chunk or a report buffer), blocks that
// run past the end of the file (more than the ten warnings shown), and
// then an oversized one, a cut copy, a cut header, and an oversized block
// and table.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { ReadTable } from "../../viewer/tests/model_table.mjs";

// Where the header holds the table's count.
const kTableCount = 8;

// Where the table entry of the first block of `tag` stands.
function EntryOf(model, tag) {
  const entry = ReadTable(model).entries.find((candidate) => candidate.tag === tag);
  if (!entry) throw new Error(`no ${tag} entry in the model`);
  return entry.at;
}

// The models as { name, bytes, messages }; the generated one is written in
// `dir` by the benchmark model generator `benchTool`.
export function MakeTestModels(sample, benchTool, dir) {
  const mixed = path.join(dir, "mixed.m3");
  const made = spawnSync(benchTool, ["mixed", "2", "7", mixed], { encoding: "utf8" });
  if (made.status !== 0) throw new Error(`${benchTool}: ${made.stderr || made.error}`);
  const sampleBytes = fs.readFileSync(sample);
  const mixedBytes = fs.readFileSync(mixed);
  const pastTheEnd = Buffer.from(mixedBytes);
  for (const entry of ReadTable(mixedBytes).entries.slice(1, 15)) pastTheEnd.writeUInt32LE(pastTheEnd.length - 8, entry.at + 4);
  const pastTheEndThenOversized = Buffer.from(pastTheEnd);
  const mixedEntries = ReadTable(mixedBytes).entries;
  pastTheEndThenOversized.writeUInt32LE(0xffffffff, mixedEntries[mixedEntries.length - 1].at + 8);
  const oversizedBlock = Buffer.from(sampleBytes);
  oversizedBlock.writeUInt32LE(0xffffffff, EntryOf(sampleBytes, "U8__") + 8);
  const oversizedTable = Buffer.from(sampleBytes);
  oversizedTable.writeUInt32LE(0x10000000, kTableCount);
  return [
    { name: "the sample, every tag", bytes: sampleBytes, messages: /^$/ },
    // Read front to back in several pieces: the progress of its pieces rises.
    { name: "a generated mixed model", bytes: mixedBytes, messages: /^$/, risingProgress: true },
    { name: "blocks past the end", bytes: pastTheEnd, messages: /(Warning: .*\n){10}Warning: \d+ more blocks run past the end of the file\.\n$/ },
    {
      name: "blocks past the end, then an oversized one",
      bytes: pastTheEndThenOversized,
      messages: /^(Warning: .*\n){10}Warning: \d+ more blocks run past the end of the file\.\nError: Block .* the report stops there\.\n$/,
    },
    { name: "a cut copy", bytes: sampleBytes.subarray(0, sampleBytes.length >> 1), messages: /^Warning: The reference table at offset .*\n$/ },
    { name: "a cut header", bytes: sampleBytes.subarray(0, 10), messages: /^Warning: The header takes 16 bytes; the file holds 10, / },
    { name: "an oversized block", bytes: oversizedBlock, messages: /^Error: Block 'U8__' .* the report stops there\.\n$/ },
    { name: "an oversized table", bytes: oversizedTable, messages: /the report is empty\.\n$/ },
  ];
}

