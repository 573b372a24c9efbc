// Times the page's converter under Node.js beside the native tool on the
// same models, in turns (native, WebAssembly, native, ...), and prints one
// table row per model: the report's size, the median wall time of each
// (whole processes, Node.js start included), and the median of the ratios
// of the pairs.
//   node wasm_bench.mjs QUORBEL QUORBEL_WASM SCRATCH RUNS MODEL...
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const runner = path.join(path.dirname(fileURLToPath(import.meta.url)), "../tools/wasm_quorbel.mjs");

function Seconds(command, args, output) {
  fs.rmSync(output, { force: true });
  const start = process.hrtime.bigint();
  const run = spawnSync(command, args, { stdio: "ignore" });
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  if (run.status !== 0) throw new Error(`${command} ${args.join(" ")} exited ${run.status}`);
  return seconds;
}

const Median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

const [quorbel, wasm, scratch, runsText, ...models] = process.argv.slice(2);
const runs = Number(runsText);
fs.mkdirSync(scratch, { recursive: true });
const native = path.join(scratch, "native.html");
const page = path.join(scratch, "wasm.html");
console.log("| model | report | native | WebAssembly (Node.js) | ratio |");
console.log("|---|---|---|---|---|");
for (const model of models) {
  const nativeTimes = [];
  const wasmTimes = [];
  // One warm-up of each, not counted.
  for (let run = -1; run < runs; ++run) {
    const a = Seconds(quorbel, [model, native], native);
    const b = Seconds(process.execPath, ["--no-warnings", runner, wasm, model, page], page);
    if (run >= 0) nativeTimes.push(a), wasmTimes.push(b);
  }
  const same = fs.readFileSync(native).equals(fs.readFileSync(page));
  const ratios = wasmTimes.map((time, i) => time / nativeTimes[i]);
  const mib = (bytes) => `${(bytes / 1048576).toFixed(0)} MiB`;
  console.log(
    `| ${path.basename(model)} (${mib(fs.statSync(model).size)}) | ${mib(fs.statSync(native).size)}${same ? "" : " !"} ` +
      `| ${Median(nativeTimes).toFixed(3)} s | ${Median(wasmTimes).toFixed(3)} s | ${Median(ratios).toFixed(2)} |`,
  );
}
fs.rmSync(native, { force: true });
fs.rmSync(page, { force: true });
