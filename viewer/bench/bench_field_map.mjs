// Times the page's field-map lookups under Node on the map of a model whose
// report is about 200 MB. The model is made by the benchmark model
// generator and converted by the field-map module through the page's
// binding (the report only counted); its map is fed to FieldMap in buffers
// of 1 MiB, as the page's worker sends it. One row per lookup: the median,
// 99th percentile and largest time of LOOKUPS lookups, each of the line of
// an entry drawn at random (a fixed seed): at its text's start, or at a
// byte within its model bytes. The Blob read last is kept, so that a
// lookup in it reads none; entries drawn evenly read one most times.
//   node bench_field_map.mjs --wasm FIELD_MAP_WASM --bench-tool BIN --work DIR [--mib 80] [--lookups 2000]
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { loadConverter } from "../../tools/wasm_quorbel.mjs";
import { ParseArguments } from "../tests/arguments.mjs";
import { load } from "../tests/unit/load.mjs";

const options = { mib: "80", lookups: "2000", ...ParseArguments(process.argv.slice(2), ["wasm", "bench-tool", "work"]) };
const { FieldMap, kBlobBytes } = await load("model/field_map.ts");

fs.mkdirSync(options.work, { recursive: true });
const scratch = fs.mkdtempSync(path.join(options.work, "field-map-bench-"));
let model;
try {
  const file = path.join(scratch, "model.m3");
  const made = spawnSync(options["bench-tool"], ["mixed", options.mib, "1", file], { encoding: "utf8" });
  if (made.status !== 0) throw new Error(`${options["bench-tool"]}: ${made.stderr || made.error}`);
  model = fs.readFileSync(file);
} finally {
  fs.rmSync(scratch, { recursive: true, force: true });
}

const converter = await loadConverter(fs.readFileSync(options.wasm));
const map = new FieldMap();
let buffer = new Uint8Array(kBlobBytes);
let filled = 0;
let reportSize = 0;
let feeding = 0;
const pieces = [];
const feed = (bytes) => {
  const start = performance.now();
  map.add(bytes);
  feeding += performance.now() - start;
};
converter.convert(model.length, "model.m3", {
  read(offset, destination) {
    const piece = model.subarray(offset, offset + destination.length);
    destination.set(piece);
    return piece.length;
  },
  piece(bytes) {
    reportSize += bytes.length;
    return true;
  },
  message() {},
  fieldMap(entries) {
    pieces.push(Buffer.from(entries));
    for (let at = 0; at < entries.length; ) {
      const count = Math.min(entries.length - at, kBlobBytes - filled);
      buffer.set(entries.subarray(at, at + count), filled);
      filled += count;
      at += count;
      if (filled === kBlobBytes) {
        feed(buffer);
        buffer = new Uint8Array(kBlobBytes);
        filled = 0;
      }
    }
  },
});
feed(buffer.subarray(0, filled));
map.end(reportSize);

const entries = Buffer.concat(pieces);
const count = entries.length / 32;
const reportAt = (i) => Number(entries.readBigUInt64LE(i * 32 + 8));
const modelAt = (i) => Number(entries.readBigUInt64LE(i * 32 + 16));
const length = (i) => entries.readUInt32LE(i * 32 + 24);

// A fixed sequence of fractions in [0, 1) (xorshift).
function* fractions(count) {
  let state = 0x9e3779b9;
  for (let i = 0; i < count; ++i) {
    state ^= state << 13;
    state ^= state >>> 17;
    state ^= state << 5;
    yield (state >>> 0) / 2 ** 32;
  }
}

async function timeLookups(lookup, offsetOf) {
  const times = [];
  let found = 0;
  for (const fraction of fractions(Number(options.lookups))) {
    const entry = Math.floor(fraction * count);
    const offset = offsetOf(entry, (fraction * count) % 1);
    const start = performance.now();
    if (await lookup(offset)) ++found;
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  const at = (fraction) => times[Math.min(times.length - 1, Math.floor(fraction * times.length))].toFixed(3);
  return { median: at(0.5), p99: at(0.99), max: times[times.length - 1].toFixed(3), found };
}

const mb = (bytes) => (bytes / 1e6).toFixed(1);
console.log(
  `model ${mb(model.length)} MB, report ${mb(reportSize)} MB, map ${map.entries} entries ` +
    `(${mb(map.entries * 32)} MB, ${Math.ceil((map.entries * 32) / kBlobBytes)} Blobs), fed in ${feeding.toFixed(0)} ms`,
);
console.log("| lookup | lookups | found | median ms | p99 ms | max ms |");
console.log("|---|---|---|---|---|---|");
for (const [name, lookup, offsetOf] of [
  ["lineAtReport", (offset) => map.lineAtReport(offset), (entry) => reportAt(entry)],
  ["lineAtModel", (offset) => map.lineAtModel(offset), (entry, within) => modelAt(entry) + Math.floor(within * length(entry))],
]) {
  const { median, p99, max, found } = await timeLookups(lookup, offsetOf);
  console.log(`| ${name} | ${options.lookups} | ${found} | ${median} | ${p99} | ${max} |`);
}
