// The page's converter (quorbel.wasm) run under Node's WASI as the console
// tool is run:
//   node tools/wasm_quorbel.mjs QUORBEL_WASM FileM3 FileHTML
// writes the report, says on the error stream what the tool says, and exits
// with its status (0, or 253 for an incomplete report). Used by the tests
// and the benchmark to hold the module against the native tool.
import { closeSync, fstatSync, openSync, readFileSync, readSync, writeSync } from "node:fs";
import { pathToFileURL } from "node:url";
import { WASI } from "node:wasi";

// The module instantiated; `Convert` then runs one model.
export async function LoadConverter(wasmBytes) {
  const wasi = new WASI({ version: "preview1", returnOnExit: true });
  const handlers = { read: () => -1, piece: () => {}, message: () => {} };
  let memory;
  const Bytes = (at, size) => new Uint8Array(memory.buffer, at, size);
  const page = {
    read_model: (offset, at, size) => handlers.read(offset, Bytes(at, size)),
    report_piece: (at, size, position) => handlers.piece(Bytes(at, size), position),
    message: (at, size) => handlers.message(Bytes(at, size)),
  };
  const { instance } = await WebAssembly.instantiate(wasmBytes, { ...wasi.getImportObject(), page });
  memory = instance.exports.memory;
  wasi.initialize(instance);
  const exports = instance.exports;
  return {
    // Converts a model of `size` bytes, which `read(offset, destination)`
    // copies into `destination` from `offset` on, returning how many bytes
    // (fewer only at the model's end), or -1 if it cannot. Pieces of the
    // report and lines of messages go to the callbacks, which must copy
    // what they keep. Returns whether the report is complete.
    Convert(size, read, name, onPiece, onMessage) {
      Object.assign(handlers, { read, piece: onPiece, message: onMessage });
      const encodedName = new TextEncoder().encode(name);
      const nameAt = exports.allocate(encodedName.length);
      if (nameAt === 0 && encodedName.length !== 0) throw new Error("no room for the model's name");
      Bytes(nameAt, encodedName.length).set(encodedName);
      try {
        return exports.convert(size, nameAt, encodedName.length) !== 0;
      } finally {
        exports.release(nameAt);
      }
    },
  };
}

// Reads of an open file at any offset; a read that fails counts as the
// model's read error.
function FileReader(fd) {
  return (offset, destination) => {
    try {
      let done = 0;
      for (let read; done < destination.length; done += read) {
        read = readSync(fd, destination, done, destination.length - done, offset + done);
        if (read === 0) break;
      }
      return done;
    } catch {
      return -1;
    }
  };
}

async function Main([wasmPath, modelPath, reportPath]) {
  const converter = await LoadConverter(readFileSync(wasmPath));
  const model = openSync(modelPath, "r");
  const report = openSync(reportPath, "w");
  const complete = converter.Convert(
    fstatSync(model).size,
    FileReader(model),
    modelPath,
    (piece) => {
      for (let done = 0; done < piece.length; ) done += writeSync(report, piece, done);
    },
    (lines) => process.stderr.write(Buffer.from(lines)),
  );
  closeSync(report);
  closeSync(model);
  return complete ? 0 : 253;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  if (process.argv.length !== 5) {
    process.stderr.write("Usage:\n\tnode wasm_quorbel.mjs QUORBEL_WASM FileM3 FileHTML\n");
    process.exit(255);
  }
  process.exitCode = await Main(process.argv.slice(2));
}
