// The page's converter built with the field map, under Node's WASI: on each
// test model its report must be that of the page's module without the map,
// byte for byte, and the map it hands through page.field_map that of the
// host's core built with the map (whose map the field map test checks
// against the model). The module without the map must not import it.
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

async function Main() {
  const options = ParseArguments(process.argv.slice(2),
                                 ["map-writer", "bench-tool", "sample", "wasm", "field-map-wasm", "work"]);
  for (const name of ["wasm", "field-map-wasm"]) {
    if (!fs.existsSync(options[name])) Skip(`${options[name]} not built (make wasm; needs clang 14 and the WASI packages, tools/install-deps wasm)`);
  }
  const { loadConverter } = await import(
    path.join(path.dirname(fileURLToPath(import.meta.url)), "../../tools/wasm_quorbel.mjs")
  );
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
    for (const model of MakeTestModels(options.sample, options["bench-tool"], scratch)) {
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
      if (failures === 0) console.log(`ok ${model.name}: ${mapped.map.length / 32} map entries`);
    }
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  if (failures !== 0) process.exit(1);
}

await Main();
