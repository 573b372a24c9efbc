// The page's converter built with the field map, under Node's WASI: on each
// test model its report must be that of the page's module without the map,
// byte for byte, and the map it hands through page.field_map that of the
// host's core built with the map (whose map the field map test checks
// against the model). The module without the map must not import it.
// The page's FieldMap, fed that map, must find each line again: by its
// report offset and each byte of its text, and by its model bytes (a
// hidden run's where no line shows them), as a plain scan of the entries
// finds them (every byte for the sample; a line's first and last bytes for
// the others, one of them a map of more than a Blob of the page's). That
// part needs the viewer's packages (esbuild) and is skipped without them.
//
//   node wasm_field_map.mjs --map-writer BIN --bench-tool BIN --sample FILE.m3
//                           --wasm FILE --field-map-wasm FILE --work DIR
//
// Skipped (exit 77) where the modules are not built.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { ParseArguments } from "../../viewer/tests/arguments.mjs";
import { MakeTestModels } from "./test_models.mjs";

const kSkipped = 77;
// No report or map of these models comes near this; a broken build that
// writes without end is stopped here.
const kBound = 256 << 20;

function Skip(reason) {
  const line = `SKIPPED: the field map of the WebAssembly build was NOT checked: ${reason}`;
  console.log(line);
  console.error(line);
  process.exit(process.env.QUORBEL_NO_SKIP ? 1 : kSkipped);
}

// Collects what one callback is handed, copied, within the bound.
function Collector(what) {
  const pieces = [];
  let size = 0;
  return {
    Add(bytes) {
      size += bytes.length;
      if (size > kBound) throw new Error(`${what} of more than ${kBound} bytes`);
      pieces.push(Buffer.from(bytes));
    },
    Bytes: () => Buffer.concat(pieces),
  };
}

// One run of `wasmBytes` on `bytes`, through the page's binding: its report
// and the map it handed, if any.
async function Run(loadConverter, wasmBytes, bytes) {
  const converter = await loadConverter(wasmBytes);
  const report = Collector("report");
  const map = Collector("map");
  converter.convert(bytes.length, "model.m3", {
    read(offset, destination) {
      const piece = bytes.subarray(offset, offset + destination.length);
      destination.set(piece);
      return piece.length;
    },
    piece(piece) {
      report.Add(piece);
      return true;
    },
    message() {},
    fieldMap: (entries) => map.Add(entries),
  });
  return { report: report.Bytes(), map: map.Bytes() };
}

// One entry as field_map.h lays it out.
function Entries(map) {
  const entries = [];
  for (let at = 0; at < map.length; at += 32) {
    entries.push({
      kind: map[at], form: map[at + 1], elementSize: map.readUInt16LE(at + 2), record: map.readUInt32LE(at + 4),
      reportAt: Number(map.readBigUInt64LE(at + 8)), modelAt: Number(map.readBigUInt64LE(at + 16)),
      length: map.readUInt32LE(at + 24), row: map.readUInt32LE(at + 28),
    });
  }
  return entries;
}

const kHidden = 8;
const kShownAgain = 10;
const Describe = (line) => line && `${line.kind === 1 || line.kind === "section" ? "section" : "line"} ${line.form} ` +
  `record ${line.record} report ${line.reportAt}..${line.reportEnd} model ${line.modelAt}+${line.length} row ${line.row}`;

// What FieldMap finds against a scan of the entries; the failures, as text.
async function CheckLookups(FieldMap, map, reportSize, modelSize, everyByte) {
  const entries = Entries(map);
  const fieldMap = new FieldMap();
  for (let at = 0; at < map.length; at += 5 * 32) fieldMap.add(map.subarray(at, at + 5 * 32));
  fieldMap.end(reportSize);
  const failures = [];
  const shown = entries.filter((entry) => entry.kind === 1 || entry.form !== kHidden);
  shown.forEach((entry, i) => {
    entry.kind = entry.kind === 1 ? "section" : "line";
    if (entry.kind === "section") entry.form = 0;
    entry.reportEnd = i + 1 < shown.length ? shown[i + 1].reportAt : reportSize;
  });
  // A hidden run has no text: it ends where the next shown entry begins.
  let next = reportSize;
  for (let i = entries.length - 1; i >= 0; --i) {
    const entry = entries[i];
    if (entry.kind !== 2) {
      next = entry.reportAt;
      continue;
    }
    entry.kind = "line";
    entry.reportEnd = next;
  }
  const Same = (found, entry) => Describe(found) === Describe(entry);
  // By report offset: of the entries that begin at one offset, the last.
  for (let i = 0; i < shown.length; ++i) {
    const entry = shown[i];
    if (entry.reportEnd === entry.reportAt) continue;
    const bytes = everyByte ? Array.from({ length: entry.reportEnd - entry.reportAt }, (_, k) => entry.reportAt + k)
                            : [entry.reportAt, entry.reportEnd - 1];
    for (const offset of bytes) {
      const found = await fieldMap.lineAtReport(offset);
      if (!Same(found, entry)) failures.push(`report byte ${offset}: ${Describe(found)}, not ${Describe(entry)}`);
    }
  }
  // By model offset: the first line in report order that shows the byte,
  // one shown again only where no other line shows it, and a hidden run
  // only where no line does.
  const Rank = (entry) => (entry.form === kHidden ? 2 : entry.form === kShownAgain ? 1 : 0);
  const owner = new Int32Array(modelSize).fill(-1);
  const lines = entries.filter((entry) => entry.kind === "line");
  lines.forEach((entry, i) => {
    for (let b = entry.modelAt; b < Math.min(modelSize, entry.modelAt + entry.length); ++b) {
      if (owner[b] === -1 || Rank(entry) < Rank(lines[owner[b]])) owner[b] = i;
    }
  });
  const queries = new Set();
  if (everyByte) for (let b = 0; b < modelSize; ++b) queries.add(b);
  for (const entry of entries) {
    if (entry.kind !== 1 && entry.kind !== "section" && entry.modelAt < modelSize) {
      queries.add(entry.modelAt);
      queries.add(Math.min(modelSize, entry.modelAt + entry.length) - 1);
    }
  }
  for (const offset of queries) {
    const found = await fieldMap.lineAtModel(offset);
    const entry = owner[offset] === -1 ? null : lines[owner[offset]];
    if (!Same(found, entry)) failures.push(`model byte ${offset}: ${Describe(found)}, not ${Describe(entry)}`);
  }
  return failures;
}

// The page's FieldMap, bundled by the viewer's unit-test loader; null without the viewer's packages.
async function LoadFieldMap() {
  try {
    const { load } = await import("../../viewer/tests/unit/load.mjs");
    return (await load("model/field_map.ts")).FieldMap;
  } catch (error) {
    if (error?.code !== "ERR_MODULE_NOT_FOUND") throw error;
    return null;
  }
}

async function Main() {
  const options = ParseArguments(process.argv.slice(2),
                                 ["map-writer", "bench-tool", "sample", "wasm", "field-map-wasm", "work"]);
  for (const name of ["wasm", "field-map-wasm"]) {
    if (!fs.existsSync(options[name])) Skip(`${options[name]} not built (make wasm; needs clang 14 and the WASI packages, tools/install-deps wasm)`);
  }
  const { loadConverter } = await import(
    path.join(path.dirname(fileURLToPath(import.meta.url)), "../../tools/wasm_quorbel.mjs")
  );
  const FieldMap = await LoadFieldMap();
  const plainWasm = fs.readFileSync(options.wasm);
  const mappedWasm = fs.readFileSync(options["field-map-wasm"]);
  let failures = 0;
  const fail = (what) => {
    ++failures;
    console.error(`FAIL ${what}`);
  };
  const imports = (wasm) => WebAssembly.Module.imports(new WebAssembly.Module(wasm))
    .filter((i) => i.module === "page").map((i) => i.name).sort().join(" ");
  if (imports(plainWasm) !== "message read_model report_piece") fail(`the module without the map imports ${imports(plainWasm)}`);
  if (imports(mappedWasm) !== "field_map message read_model report_piece") fail(`the module with the map imports ${imports(mappedWasm)}`);
  fs.mkdirSync(options.work, { recursive: true });
  const scratch = fs.mkdtempSync(path.join(options.work, "field-map-"));
  try {
    // A map of more than one Blob of the page's FieldMap.
    const large = path.join(scratch, "large.m3");
    const made = spawnSync(options["bench-tool"], ["mixed", "16", "3", large], { encoding: "utf8" });
    if (made.status !== 0) throw new Error(`${options["bench-tool"]}: ${made.stderr || made.error}`);
    const models = MakeTestModels(options.sample, options["bench-tool"], scratch);
    models.push({ name: "a mixed model of 16 MiB", bytes: fs.readFileSync(large) });
    for (const model of models) {
      const modelPath = path.join(scratch, "model.m3");
      const reportPath = path.join(scratch, "host.html");
      const mapPath = path.join(scratch, "host.map");
      fs.writeFileSync(modelPath, model.bytes);
      const host = spawnSync(options["map-writer"], [modelPath, reportPath, mapPath]);
      if (host.status !== 0) {
        fail(`${model.name}: the host's map writer exited ${host.status}: ${host.stderr}`);
        continue;
      }
      const hostMap = fs.readFileSync(mapPath);
      const mapped = await Run(loadConverter, mappedWasm, model.bytes);
      const { report: plain, map: plainMap } = await Run(loadConverter, plainWasm, model.bytes);
      if (!mapped.report.equals(plain)) fail(`${model.name}: a report of ${mapped.report.length} bytes with the map, ${plain.length} without`);
      if (!mapped.map.equals(hostMap)) fail(`${model.name}: a map of ${mapped.map.length} bytes, the host's ${hostMap.length}`);
      if (plainMap.length !== 0) fail(`${model.name}: the module without the map handed one`);
      if (hostMap.length === 0 && plain.length !== 0) fail(`${model.name}: an empty map beside a report`);
      if (FieldMap) {
        const everyByte = model.bytes.length <= 1 << 16;
        const lookups = await CheckLookups(FieldMap, mapped.map, mapped.report.length, model.bytes.length, everyByte);
        for (const failure of lookups.slice(0, 5)) fail(`${model.name}: FieldMap: ${failure}`);
        if (lookups.length > 5) fail(`${model.name}: FieldMap: ${lookups.length - 5} more lookups`);
      }
      if (failures === 0) console.log(`ok ${model.name}: ${mapped.map.length / 32} map entries`);
    }
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  if (failures !== 0) process.exit(1);
  if (!FieldMap) Skip("the page's FieldMap needs the viewer's packages (npm ci in viewer/); the rest passed");
}

await Main();
