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
import { ParseArguments } from "../../viewer/tests/arguments.mjs";
import { MakeTestModels } from "./test_models.mjs";

const kSkipped = 77;
// No report of these models comes near this; a broken build that writes
// without end is stopped here.
const kReportBound = 256 << 20;

function Skip(reason) {
  const line = `SKIPPED: the WebAssembly build was NOT checked: ${reason}`;
  console.log(line);
  console.error(line);
  process.exit(process.env.QUORBEL_NO_SKIP ? 1 : kSkipped);
}

// The native tool's report, messages and exit status.
function RunNative(quorbel, modelPath, reportPath) {
  const run = spawnSync(quorbel, [modelPath, reportPath], { encoding: "latin1" });
  if (run.error) throw run.error;
  return { report: fs.readFileSync(reportPath), messages: run.stderr, status: run.status };
}

// The module's run on `bytes`, whose reads that reach past `failingAt`
// fail as a read error, and which holds no more than its first `heldTo`
// bytes, as a file cut since its size was taken.
async function RunWasm(loadConverter, wasmBytes, bytes, name, failingAt = Infinity, heldTo = Infinity) {
  const converter = await loadConverter(wasmBytes);
  const pieces = [];
  const positions = [];
  let size = 0;
  let messages = "";
  const complete = converter.convert(bytes.length, name, {
    read(offset, destination) {
      if (offset + destination.length > failingAt) return -1;
      const piece = bytes.subarray(offset, Math.min(offset + destination.length, heldTo));
      destination.set(piece);
      return piece.length;
    },
    piece(piece, position) {
      positions.push(position);
      size += piece.length;
      if (size > kReportBound) throw new Error(`report of more than ${kReportBound} bytes`);
      pieces.push(Buffer.from(piece));
      return true;
    },
    message: (lines) => (messages += Buffer.from(lines).toString("latin1")),
  });
  return { report: Buffer.concat(pieces), messages, complete, positions };
}

// An unsigned LEB128 number at `at` in `bytes` (an i32.const's, if below
// 2^31), and where it ends.
function Leb128(bytes, at) {
  let value = 0;
  let shift = 0;
  let byte;
  do {
    byte = bytes[at++];
    value += (byte & 0x7f) * 2 ** shift;
    shift += 7;
  } while (byte & 0x80);
  return [value, at];
}

// Where a module's stack begins, the value that its first global (the stack
// pointer, which counts down) starts at, and where its first data segment
// is placed: { stackTop, dataStart }.
function MemoryLayout(wasm) {
  const layout = {};
  for (let at = 8; at < wasm.length;) {
    const id = wasm[at];
    let size;
    [size, at] = Leb128(wasm, at + 1);
    // A global: its type and mutability, then i32.const; a data segment:
    // its kind 0, then i32.const.
    if (id === 6) [layout.stackTop] = Leb128(wasm, Leb128(wasm, at)[1] + 3);
    if (id === 11) [layout.dataStart] = Leb128(wasm, Leb128(wasm, at)[1] + 2);
    at += size;
  }
  return layout;
}

// Where two byte strings first differ, for the failure message.
function FirstDifference(a, b) {
  let at = 0;
  while (at < a.length && at < b.length && a[at] === b[at]) ++at;
  return at;
}

async function Main() {
  const options = ParseArguments(process.argv.slice(2),
                                 ["quorbel", "bench-tool", "sample", "wasm", "small-stack-wasm", "work"]);
  for (const name of ["wasm", "small-stack-wasm"]) {
    if (!fs.existsSync(options[name])) Skip(`${options[name]} not built (make wasm; needs clang 14 and the WASI packages, tools/install-deps wasm)`);
  }
  const { loadConverter } = await import(
    path.join(path.dirname(fileURLToPath(import.meta.url)), "../../tools/wasm_quorbel.mjs")
  );
  fs.mkdirSync(options.work, { recursive: true });
  const scratch = fs.mkdtempSync(path.join(options.work, "wasm-"));
  let failures = 0;
  try {
    const modules = [
      ["page module", fs.readFileSync(options.wasm)],
      ["small-stack module", fs.readFileSync(options["small-stack-wasm"])],
    ];
    // The stack first in memory, so that a run that outgrows it traps
    // rather than writes over the static data: 8 KiB in the twin, so that a
    // handler that comes to need much more stack fails there first, and at
    // least 64 KiB in the page's module.
    for (const [[moduleName, wasmBytes], least, most] of [[modules[0], 64 << 10, Infinity], [modules[1], 8 << 10, 8 << 10]]) {
      const { stackTop, dataStart } = MemoryLayout(wasmBytes);
      if (!(stackTop >= least && stackTop <= most && stackTop <= dataStart)) {
        ++failures;
        console.error(`FAIL ${moduleName}: a stack of ${stackTop} bytes, the static data from ${dataStart}`);
      }
    }
    const models = MakeTestModels(options.sample, options["bench-tool"], scratch);
    for (const model of models) {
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
          wasm = await RunWasm(loadConverter, wasmBytes, model.bytes, modelPath);
        } catch (error) {
          fail(`${moduleName} failed: ${error.stack}`);
          continue;
        }
        if (!wasm.report.equals(native.report)) {
          fail(`${moduleName}: report of ${wasm.report.length} bytes, the tool's ${native.report.length}; first difference at byte ${FirstDifference(wasm.report, native.report)}`);
        }
        if (wasm.messages !== native.messages) fail(`${moduleName}: messages\n${wasm.messages}\nthe tool's\n${native.messages}`);
        if (wasm.complete !== (native.status === 0)) fail(`${moduleName}: complete ${wasm.complete}, the tool's status ${native.status}`);
        const rising = wasm.positions.every((at, i) => at > (i === 0 ? 0 : wasm.positions[i - 1]) && at <= model.bytes.length);
        if (model.risingProgress && (wasm.positions.length < 2 || !rising)) {
          fail(`${moduleName}: the progress of the pieces does not rise within the model: ${wasm.positions.join(", ")}`);
        }
      }
      if (failures === 0) console.log(`ok ${model.name}: ${native.report.length} bytes, ${native.messages.split("\n").length - 1} message lines`);
    }
    // Reads that fail from halfway through the generated model on: the
    // tool's read error line, an incomplete report, and of the report only
    // what came before.
    const mixed = models.find((model) => model.name === "a generated mixed model").bytes;
    const mixedPath = path.join(scratch, "mixed.m3");
    fs.writeFileSync(mixedPath, mixed);
    const whole = RunNative(options.quorbel, mixedPath, path.join(scratch, "native.html")).report;
    for (const [moduleName, wasmBytes] of modules) {
      const failed = await RunWasm(loadConverter, wasmBytes, mixed, mixedPath, mixed.length >> 1);
      const fail = (what) => {
        ++failures;
        console.error(`FAIL a failed read, ${moduleName}: ${what}`);
      };
      if (failed.messages !== `Error: Could not read file '${mixedPath}'.\n`) fail(`messages\n${failed.messages}`);
      if (failed.complete) fail("the report is said to be complete");
      if (failed.report.length === 0 || failed.report.length >= whole.length ||
          !failed.report.equals(whole.subarray(0, failed.report.length))) {
        fail(`a report of ${failed.report.length} bytes that is not the start of the tool's ${whole.length}`);
      }
    }
    if (failures === 0) console.log("ok a failed read");
    // The generated model cut halfway since its size was taken: no error,
    // and the bytes it no longer holds read as zeros, as the tool reads a
    // file of that size whose second half is zeros.
    const zeroed = Buffer.from(mixed).fill(0, mixed.length >> 1);
    const zeroedPath = path.join(scratch, "zeroed.m3");
    fs.writeFileSync(zeroedPath, zeroed);
    const native = RunNative(options.quorbel, zeroedPath, path.join(scratch, "native.html"));
    for (const [moduleName, wasmBytes] of modules) {
      const cut = await RunWasm(loadConverter, wasmBytes, mixed, zeroedPath, Infinity, mixed.length >> 1);
      const fail = (what) => {
        ++failures;
        console.error(`FAIL a cut model, ${moduleName}: ${what}`);
      };
      if (cut.messages !== native.messages) fail(`messages\n${cut.messages}\nthe tool's\n${native.messages}`);
      if (cut.complete !== (native.status === 0)) fail(`complete ${cut.complete}, the tool's status ${native.status}`);
      if (!cut.report.equals(native.report)) fail(`a report of ${cut.report.length} bytes, the tool's ${native.report.length}`);
    }
    if (failures === 0) console.log("ok a cut model");
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  if (failures !== 0) process.exit(1);
}

await Main();
