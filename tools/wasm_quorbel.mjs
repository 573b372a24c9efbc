// The page's converter (quorbel.wasm) run under Node's WASI as the console
// tool is run:
//   node tools/wasm_quorbel.mjs QUORBEL_WASM FileM3 FileHTML
// writes the report, says on the error stream what the tool says, and exits
// with its status (0, or 253 for an incomplete report). Used by the tests
// and the benchmark to hold the module against the native tool.
import { closeSync, fstatSync, openSync, readFileSync, readSync, writeSync } from "node:fs";
import { pathToFileURL } from "node:url";
import { WASI } from "node:wasi";

// The module instantiated; `convert` then runs one model already in its
// memory.
export async function LoadConverter(wasmBytes) {
  const wasi = new WASI({ version: "preview1", returnOnExit: true });
  const handlers = { piece: () => {}, message: () => {} };
  let memory;
  const page = {
    report_piece: (at, size, position) => handlers.piece(new Uint8Array(memory.buffer, at, size), position),
    message: (at, size) => handlers.message(new Uint8Array(memory.buffer, at, size)),
  };
  const { instance } = await WebAssembly.instantiate(wasmBytes, { ...wasi.getImportObject(), page });
  memory = instance.exports.memory;
  wasi.initialize(instance);
  const exports = instance.exports;
  return {
    // Room for the model's bytes in the module's memory.
    Allocate(size) {
      const at = exports.allocate(size);
      if (at === 0 && size !== 0) throw new Error(`no room for ${size} bytes`);
      return new Uint8Array(memory.buffer, at, size);
    },
    // Converts the bytes of `model` (from Allocate): pieces of the report
    // and lines of messages go to the callbacks, which must copy what they
    // keep. Returns whether the report is complete.
    Convert(model, name, onPiece, onMessage) {
      handlers.piece = onPiece;
      handlers.message = onMessage;
      const encodedName = new TextEncoder().encode(name);
      const nameAt = exports.allocate(encodedName.length);
      new Uint8Array(memory.buffer, nameAt, encodedName.length).set(encodedName);
      try {
        return exports.convert(model.byteOffset, model.length, nameAt, encodedName.length) !== 0;
      } finally {
        exports.release(nameAt);
        exports.release(model.byteOffset);
      }
    },
  };
}

// The file read straight into the module's memory, in one piece.
function ReadInto(converter, path) {
  const fd = openSync(path, "r");
  try {
    const model = converter.Allocate(fstatSync(fd).size);
    for (let done = 0; done < model.length; ) {
      const read = readSync(fd, model, done, model.length - done, done);
      if (read === 0) return model.subarray(0, done);
      done += read;
    }
    return model;
  } finally {
    closeSync(fd);
  }
}

async function Main([wasmPath, modelPath, reportPath]) {
  const converter = await LoadConverter(readFileSync(wasmPath));
  const model = ReadInto(converter, modelPath);
  const report = openSync(reportPath, "w");
  const complete = converter.Convert(
    model,
    modelPath,
    (piece) => {
      for (let done = 0; done < piece.length; ) done += writeSync(report, piece, done);
    },
    (lines) => process.stderr.write(Buffer.from(lines)),
  );
  closeSync(report);
  return complete ? 0 : 253;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  if (process.argv.length !== 5) {
    process.stderr.write("Usage:\n\tnode wasm_quorbel.mjs QUORBEL_WASM FileM3 FileHTML\n");
    process.exit(255);
  }
  process.exitCode = await Main(process.argv.slice(2));
}
