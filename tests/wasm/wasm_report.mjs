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
import { MakeTestModels } from "./test_models.mjs";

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
  const positions = [];
  let size = 0;
  let messages = "";
  const complete = converter.Convert(
    model,
    name,
    (piece, position) => {
      positions.push(position);
      size += piece.length;
      if (size > kReportBound) throw new Error(`report of more than ${kReportBound} bytes`);
      pieces.push(Buffer.from(piece));
    },
    (lines) => (messages += Buffer.from(lines).toString("latin1")),
  );
  return { report: Buffer.concat(pieces), messages, complete, positions };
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
    const modules = [
      ["page module", fs.readFileSync(options.wasm)],
      ["small-stack module", fs.readFileSync(options["small-stack-wasm"])],
    ];
    for (const model of MakeTestModels(options.sample, options["bench-tool"], scratch)) {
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
        const rising = wasm.positions.every((at, i) => at > (i === 0 ? 0 : wasm.positions[i - 1]) && at <= model.bytes.length);
        if (model.risingProgress && (wasm.positions.length < 2 || !rising)) {
          fail(`${moduleName}: the progress of the pieces does not rise within the model: ${wasm.positions.join(", ")}`);
        }
      }
      if (failures === 0) console.log(`ok ${model.name}: ${native.report.length} bytes, ${native.messages.split("\n").length - 1} message lines`);
    }
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  if (failures !== 0) process.exit(1);
}

await Main();
