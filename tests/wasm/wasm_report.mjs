// The page's converter (quorbel.wasm) under Node's WASI against the native
// tool: on each model below, the report must be the native one byte for
// byte, the message lines those the tool writes to its error stream, and
// the report complete exactly where the tool exits with 0. Each model runs
// through both modules: the page's and its twin with a small stack.
//
//   node wasm_report.mjs --quorbel BIN --bench-tool BIN --sample FILE.m3
//                        --wasm FILE --small-stack-wasm FILE --work DIR
//
// Skipped (exit 77) where the modules are not built.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const kSkipped = 77;
// No report of these models comes near this; a broken build that writes
// without end is stopped here.
const kReportBound = 256 << 20;

function Arguments(argv) {
  const options = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith("--") || i + 1 >= argv.length) throw new Error(`bad argument ${argv[i]}`);
    options[argv[i].slice(2)] = argv[i + 1];
  }
  for (const name of ["quorbel", "bench-tool", "sample", "wasm", "small-stack-wasm", "work"]) {
    if (!options[name]) throw new Error(`missing --${name}`);
  }
  return options;
}

function Skip(reason) {
  const line = `SKIPPED: the WebAssembly build was NOT checked: ${reason}`;
  console.log(line);
  console.error(line);
  process.exit(kSkipped);
}

// The header's table offset and count, and the table's entries.
const kTableOffset = 4;
const kTableCount = 8;
const kEntrySize = 16;
const TagValue = (name) => [...name].reduce((value, c) => value * 256 + c.charCodeAt(0), 0);

function EntryAt(model, index) {
  return model.readUInt32LE(kTableOffset) + index * kEntrySize;
}

function FindEntry(model, tag) {
  for (let index = 0; index < model.readUInt32LE(kTableCount); ++index) {
    if (model.readUInt32LE(EntryAt(model, index)) === TagValue(tag)) return index;
  }
  throw new Error(`no ${tag} entry in the model`);
}

// The models, each with what the tool's messages must show for the model
// to test what its name says.
function Models(sample, mixed) {
  const sampleBytes = fs.readFileSync(sample);
  const mixedBytes = fs.readFileSync(mixed);
  const pastTheEnd = Buffer.from(mixedBytes);
  for (let index = 1; index <= 14; ++index) {
    pastTheEnd.writeUInt32LE(pastTheEnd.length - 8, EntryAt(pastTheEnd, index) + 4);
  }
  const oversizedBlock = Buffer.from(sampleBytes);
  oversizedBlock.writeUInt32LE(0xffffffff, EntryAt(oversizedBlock, FindEntry(oversizedBlock, "U8__")) + 8);
  const oversizedTable = Buffer.from(sampleBytes);
  oversizedTable.writeUInt32LE(0x10000000, kTableCount);
  return [
    { name: "the sample", bytes: sampleBytes, messages: /^$/ },
    { name: "a mixed model of every tag", bytes: mixedBytes, messages: /^$/ },
    { name: "blocks past the end", bytes: pastTheEnd, messages: /(Warning: .*\n){10}Warning: \d+ more blocks run past the end of the file\.\n$/ },
    { name: "a cut copy", bytes: sampleBytes.subarray(0, sampleBytes.length >> 1), messages: /^Warning: The reference table at offset .*\n$/ },
    { name: "a cut header", bytes: sampleBytes.subarray(0, 10), messages: /^Warning: The header takes 16 bytes; the file holds 10, / },
    { name: "an oversized block", bytes: oversizedBlock, messages: /^Error: Block 'U8__' .* the report stops there\.\n$/ },
    { name: "an oversized table", bytes: oversizedTable, messages: /the report is empty\.\n$/ },
  ];
}

// The native tool's report, messages and exit status.
function RunNative(quorbel, modelPath, reportPath) {
  const run = spawnSync(quorbel, [modelPath, reportPath], { encoding: "latin1" });
  if (run.error) throw run.error;
  return { report: fs.readFileSync(reportPath), messages: run.stderr, status: run.status };
}

async function RunWasm(LoadConverter, wasmBytes, bytes, name) {
  const converter = await LoadConverter(wasmBytes);
  const model = converter.Allocate(bytes.length);
  model.set(bytes);
  const pieces = [];
  let size = 0;
  let messages = "";
  const complete = converter.Convert(
    model,
    name,
    (piece) => {
      size += piece.length;
      if (size > kReportBound) throw new Error(`report of more than ${kReportBound} bytes`);
      pieces.push(Buffer.from(piece));
    },
    (lines) => (messages += Buffer.from(lines).toString("latin1")),
  );
  return { report: Buffer.concat(pieces), messages, complete };
}

// Where two byte strings first differ, for the failure message.
function FirstDifference(a, b) {
  let at = 0;
  while (at < a.length && at < b.length && a[at] === b[at]) ++at;
  return at;
}

async function Main() {
  const options = Arguments(process.argv.slice(2));
  for (const name of ["wasm", "small-stack-wasm"]) {
    if (!fs.existsSync(options[name])) Skip(`${options[name]} not built (make wasm; needs clang 14 and the WASI packages, tools/install-deps wasm)`);
  }
  const { LoadConverter } = await import(
    path.join(path.dirname(fileURLToPath(import.meta.url)), "../../tools/wasm_quorbel.mjs")
  );
  fs.mkdirSync(options.work, { recursive: true });
  const scratch = fs.mkdtempSync(path.join(options.work, "wasm-"));
  let failures = 0;
  try {
    const mixed = path.join(scratch, "mixed.m3");
    const made = spawnSync(options["bench-tool"], ["mixed", "2", "7", mixed], { encoding: "utf8" });
    if (made.status !== 0) throw new Error(`make_bench_model: ${made.stderr}`);
    const modules = [
      ["page module", fs.readFileSync(options.wasm)],
      ["small-stack module", fs.readFileSync(options["small-stack-wasm"])],
    ];
    for (const model of Models(options.sample, mixed)) {
      const modelPath = path.join(scratch, "model.m3");
      fs.writeFileSync(modelPath, model.bytes);
      const native = RunNative(options.quorbel, modelPath, path.join(scratch, "native.html"));
      const fail = (what) => {
        ++failures;
        console.error(`FAIL ${model.name}: ${what}`);
      };
      if (!model.messages.test(native.messages)) fail(`the tool's messages are not as this model needs:\n${native.messages}`);
      if ((native.status === 0) !== (native.messages.indexOf("Error: ") < 0)) fail(`the tool exited ${native.status}`);
      for (const [moduleName, wasmBytes] of modules) {
        let wasm;
        try {
          wasm = await RunWasm(LoadConverter, wasmBytes, model.bytes, modelPath);
        } catch (error) {
          fail(`${moduleName} failed: ${error.stack}`);
          continue;
        }
        if (!wasm.report.equals(native.report)) {
          fail(`${moduleName}: report of ${wasm.report.length} bytes, the tool's ${native.report.length}; first difference at byte ${FirstDifference(wasm.report, native.report)}`);
        }
        if (wasm.messages !== native.messages) fail(`${moduleName}: messages\n${wasm.messages}\nthe tool's\n${native.messages}`);
        if (wasm.complete !== (native.status === 0)) fail(`${moduleName}: complete ${wasm.complete}, the tool's status ${native.status}`);
      }
      if (failures === 0) console.log(`ok ${model.name}: ${native.report.length} bytes, ${native.messages.split("\n").length - 1} message lines`);
    }
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  if (failures !== 0) process.exit(1);
}

await Main();
