// The page's converter (quorbel.wasm) run under Node's WASI as the console
// tool is run:
//   node tools/wasm_quorbel.mjs QUORBEL_WASM FileM3 FileHTML
// with the tool's statuses and lines: 254 and the open error for an input
// that cannot be opened or is a folder, for an output that cannot be
// opened, and the refusal of an output that is the input itself; 253 for
// an incomplete report, a read error or a failed write. It runs the module
// through the page's own binding. Used by the tests and the benchmark to
// hold the module against the native tool.
import { closeSync, fstatSync, openSync, readFileSync, readSync, statSync, writeSync } from "node:fs";
import { pathToFileURL } from "node:url";
import { WASI } from "node:wasi";
import { instantiateConverter } from "../viewer/src/convert/binding.mjs";

const kStatusUsage = 255;
const kStatusOpen = 254;
const kStatusIncomplete = 253;

// The module instantiated, through the page's binding, on Node's WASI.
export function loadConverter(wasmBytes) {
  const wasi = new WASI({ version: "preview1", returnOnExit: true });
  return instantiateConverter(wasmBytes, {
    imports: wasi.getImportObject(),
    initialize: (instance) => wasi.initialize(instance),
  });
}

const Say = (text) => writeSync(2, text);

function CouldNotOpen(path) {
  Say(`Error: Could not open file '${path}'.\n`);
  return kStatusOpen;
}

// Whether both paths name one existing file.
function SameFile(a, b) {
  const [first, second] = [a, b].map((path) => statSync(path, { bigint: true, throwIfNoEntry: false }));
  return Boolean(first && second && first.dev === second.dev && first.ino === second.ino);
}

// Reads of an open plain file at any offset; a read that fails is the
// model's read error.
function FileReads(fd) {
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

// Reads of a model held in memory.
function BufferReads(bytes) {
  return (offset, destination) => {
    const piece = bytes.subarray(offset, offset + destination.length);
    destination.set(piece);
    return piece.length;
  };
}

async function Main([wasmPath, inputPath, outputPath]) {
  const converter = await loadConverter(readFileSync(wasmPath));
  let input;
  try {
    input = openSync(inputPath, "r");
  } catch {
    return CouldNotOpen(inputPath);
  }
  const status = fstatSync(input);
  if (status.isDirectory()) return CouldNotOpen(inputPath);
  if (SameFile(inputPath, outputPath)) {
    Say(`Error: Output file '${outputPath}' is the input file; it was left untouched.\n`);
    return kStatusOpen;
  }
  // A pipe or the like is read in full before the output is touched, as
  // the tool copies it.
  let model = { size: status.size, read: FileReads(input) };
  if (!status.isFile()) {
    try {
      const bytes = readFileSync(input);
      model = { size: bytes.length, read: BufferReads(bytes) };
    } catch {
      Say(`Error: Could not read file '${inputPath}'.\n`);
      return kStatusOpen;
    }
  }
  let output;
  try {
    output = openSync(outputPath, "w");
  } catch {
    return CouldNotOpen(outputPath);
  }
  let written = true;
  const complete = converter.convert(model.size, inputPath, {
    read: model.read,
    piece(bytes) {
      try {
        for (let done = 0; done < bytes.length; ) done += writeSync(output, bytes, done);
      } catch {
        written = false;
      }
      return written;
    },
    message: (bytes) => writeSync(2, bytes),
  });
  try {
    closeSync(output);
  } catch {
    written = false;
  }
  closeSync(input);
  if (!written) Say(`Error: Could not write file '${outputPath}'.\n`);
  return complete && written ? 0 : kStatusIncomplete;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  if (process.argv.length !== 5) {
    Say("Usage:\n\tnode wasm_quorbel.mjs QUORBEL_WASM FileM3 FileHTML\n");
    process.exit(kStatusUsage);
  }
  process.exitCode = await Main(process.argv.slice(2));
}
