// The Node runner of the page's converter (tools/wasm_quorbel.mjs) against
// the native tool at the command level: on each case below, both run in a
// folder of their own laid out alike, with the same relative paths, and
// must end with the same status, say the same lines, leave the same files
// (the report, the model untouched) and write nothing else.
//
//   node wasm_runner.mjs --quorbel BIN --sample FILE.m3 --wasm FILE --work DIR
//
// Skipped (exit 77) where the module is not built.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { ParseArguments } from "../../viewer/tests/arguments.mjs";

const kSkipped = 77;
const kRunner = path.join(path.dirname(fileURLToPath(import.meta.url)), "../../tools/wasm_quorbel.mjs");
// Where the header holds the table's count, and the count that makes the
// table break the size rule: the tool writes an empty report and exits 253.
const kTableCount = 8;

// Each case: the layout of a folder (`model.m3` is the sample, `big.m3` the
// sample with an oversized table), the arguments, and the file to pipe in.
const kCases = [
  { name: "a whole model", args: ["model.m3", "out.html"] },
  { name: "a report left incomplete (an oversized table)", args: ["big.m3", "out.html"] },
  { name: "an output that replaces an older file", args: ["model.m3", "old.html"], files: { "old.html": "older" } },
  { name: "a missing input", args: ["none.m3", "out.html"] },
  { name: "a folder as input", args: ["folder", "out.html"], folders: ["folder"] },
  { name: "the output is the input", args: ["model.m3", "model.m3"] },
  { name: "the output is the input, named otherwise", args: ["model.m3", "folder/../model.m3"], folders: ["folder"] },
  { name: "an output in a missing folder", args: ["model.m3", "missing/out.html"] },
  { name: "an output that cannot be written", args: ["model.m3", "/dev/full"] },
  { name: "a pipe as input", args: ["/dev/stdin", "out.html"], piped: "model.m3" },
  { name: "too few arguments", args: ["model.m3"], usage: true },
];

function Skip(reason) {
  const line = `SKIPPED: the WebAssembly runner was NOT checked: ${reason}`;
  console.log(line);
  console.error(line);
  process.exit(process.env.QUORBEL_NO_SKIP ? 1 : kSkipped);
}

// Every file under `dir` with its bytes, by relative path.
function FilesUnder(dir, prefix = "") {
  const files = {};
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const name = path.join(prefix, entry.name);
    if (entry.isDirectory()) Object.assign(files, FilesUnder(path.join(dir, entry.name), name));
    else files[name] = fs.readFileSync(path.join(dir, entry.name)).toString("base64");
  }
  return files;
}

function Lay(dir, layout, models) {
  fs.mkdirSync(dir);
  for (const [name, bytes] of Object.entries(models)) fs.writeFileSync(path.join(dir, name), bytes);
  for (const folder of layout.folders ?? []) fs.mkdirSync(path.join(dir, folder));
  for (const [name, text] of Object.entries(layout.files ?? {})) fs.writeFileSync(path.join(dir, name), text);
}

function Run(command, args, dir, layout) {
  // Through the shell for a real pipe: Node hands a child sockets.
  const run = layout.piped
    ? spawnSync("sh", ["-c", `cat ${layout.piped} | "$0" "$@"`, command, ...args], { cwd: dir, encoding: "latin1", timeout: 60_000 })
    : spawnSync(command, args, { cwd: dir, encoding: "latin1", stdio: ["ignore", "pipe", "pipe"], timeout: 60_000 });
  if (run.error) throw run.error;
  return { status: run.status, stderr: run.stderr, stdout: run.stdout, files: FilesUnder(dir) };
}

function Main() {
  const options = ParseArguments(process.argv.slice(2), ["quorbel", "sample", "wasm", "work"]);
  if (!fs.existsSync(options.wasm)) Skip(`${options.wasm} not built (make wasm)`);
  const sample = fs.readFileSync(options.sample);
  const big = Buffer.from(sample);
  big.writeUInt32LE(0x10000000, kTableCount);
  const models = { "model.m3": sample, "big.m3": big };
  fs.mkdirSync(options.work, { recursive: true });
  const scratch = fs.mkdtempSync(path.join(options.work, "runner-"));
  const failures = [];
  try {
    for (const [index, layout] of kCases.entries()) {
      const native = path.join(scratch, `${index}-native`);
      const wasm = path.join(scratch, `${index}-wasm`);
      Lay(native, layout, models);
      Lay(wasm, layout, models);
      const tool = Run(path.resolve(options.quorbel), layout.args, native, layout);
      const runner = Run(process.execPath, ["--no-warnings", kRunner, path.resolve(options.wasm), ...layout.args],
                         wasm, layout);
      const Fail = (what) => failures.push(`${layout.name}: ${what}`);
      if (runner.status !== tool.status) Fail(`status ${runner.status}, the tool's ${tool.status}`);
      // The usage line names the program run, which differs.
      if (layout.usage ? !runner.stderr.startsWith("Usage:\n") : runner.stderr !== tool.stderr) {
        Fail(`lines\n${runner.stderr}the tool's\n${tool.stderr}`);
      }
      if (runner.stdout !== "" || tool.stdout !== "") Fail("something was written to the standard output");
      if (JSON.stringify(runner.files) !== JSON.stringify(tool.files)) {
        Fail(`files ${Object.keys(runner.files).join(", ")}, the tool's ${Object.keys(tool.files).join(", ")}, or their bytes differ`);
      }
      if (!failures.some((line) => line.startsWith(`${layout.name}:`))) {
        console.log(`ok ${layout.name}: status ${tool.status}`);
      }
    }
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  for (const failure of failures) console.error(`FAIL ${failure}`);
  if (failures.length !== 0) process.exit(1);
}

Main();
