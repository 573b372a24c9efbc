// The converter worker: runs the report writer, built for WebAssembly, on
// the model's bytes. The model is read whole, in a few parts side by side,
// and held here; the module asks for the bytes it reads, a window or a chunk
// at a time, into its own small buffers. The report is gathered here as it
// is written and handed to the page at the end. No piece of either is left
// for the garbage collector: a model or report of hundreds of MiB would
// otherwise wait in memory twice.
import { ConsoleStdout, OpenFile, File as WasiFile, WASI } from "@bjorn3/browser_wasi_shim";
import moduleBytes from "converter:wasm";
import type { FromWorker } from "./protocol";
import { ReportBuffer } from "./report_buffer";

// The model is read in at most this many parts at once, each of at least
// kLeastPart bytes: the browser reads the parts of a file side by side in
// about half the time that it takes to read it in one stream.
const kParts = 8;
const kLeastPart = 4 << 20;
// Most reports are within four times their model's size.
const kExpectedGrowth = 4;

interface ConverterExports {
  memory: WebAssembly.Memory;
  allocate(size: number): number;
  convert(modelSize: number, name: number, nameSize: number): number;
}

// The worker's side of its channel (the page's types know only a window's).
const scope = self as unknown as {
  postMessage(message: FromWorker, transfer: Transferable[]): void;
  onmessage: ((event: MessageEvent<File>) => void) | null;
};
const Post = (message: FromWorker, transfer: Transferable[] = []) => scope.postMessage(message, transfer);

// The module's own error stream, used only by its runtime when it aborts.
function ErrorStream(): ConsoleStdout {
  const decoder = new TextDecoder();
  return new ConsoleStdout((bytes) => console.error(decoder.decode(bytes)));
}

async function Instantiate(imports: WebAssembly.ModuleImports): Promise<ConverterExports> {
  if (moduleBytes.length === 0) throw new Error("this page was built without the converter (make wasm)");
  const wasi = new WASI([], [], [new OpenFile(new WasiFile([])), ErrorStream(), ErrorStream()]);
  const { instance } = await WebAssembly.instantiate(moduleBytes, { wasi_snapshot_preview1: wasi.wasiImport, page: imports });
  wasi.initialize(instance as { exports: { memory: WebAssembly.Memory; _initialize?: () => unknown } });
  return instance.exports as unknown as ConverterExports;
}

// The model's bytes, in parts of `partSize` bytes (the last one shorter).
class Model {
  private constructor(private readonly parts: Uint8Array[], private readonly partSize: number,
                      readonly size: number) {}

  static async Read(file: File): Promise<Model> {
    const partSize = Math.max(kLeastPart, Math.ceil(file.size / kParts));
    const starts = Array.from({ length: Math.ceil(file.size / partSize) }, (_, i) => i * partSize);
    const parts = await Promise.all(
      starts.map(async (start) => new Uint8Array(await file.slice(start, start + partSize).arrayBuffer())));
    parts.forEach((part, i) => {
      if (part.length !== Math.min(partSize, file.size - starts[i])) throw new Error("the file changed while it was read");
    });
    return new Model(parts, partSize, file.size);
  }

  // Copies the bytes from `offset` into `destination`, as many as fit and
  // the model holds; returns how many.
  CopyTo(offset: number, destination: Uint8Array): number {
    let done = 0;
    while (done < destination.length && offset + done < this.size) {
      const part = Math.floor((offset + done) / this.partSize);
      const from = offset + done - part * this.partSize;
      const bytes = this.parts[part].subarray(from, from + destination.length - done);
      destination.set(bytes, done);
      done += bytes.length;
    }
    return done;
  }
}

async function Convert(file: File): Promise<void> {
  // Read while the module starts.
  const reading = Model.Read(file);
  let memory: WebAssembly.Memory | null = null;
  let model: Model | null = null;
  const Bytes = (at: number, size: number) => new Uint8Array(memory!.buffer, at, size);
  const report = new ReportBuffer(kExpectedGrowth * file.size);
  const exports = await Instantiate({
    read_model(offset: number, at: number, size: number) {
      return model!.CopyTo(offset, Bytes(at, size));
    },
    report_piece(at: number, size: number, position: number) {
      report.Append(Bytes(at, size));
      Post({ kind: "progress", read: Math.min(1, position / Math.max(1, model!.size)) });
    },
    message(at: number, size: number) {
      Post({ kind: "lines", text: new TextDecoder().decode(Bytes(at, size)) });
    },
  });
  memory = exports.memory;
  model = await reading;
  const name = new TextEncoder().encode(file.name);
  const nameAt = exports.allocate(name.length);
  if (nameAt === 0 && name.length !== 0) throw new Error("no memory for the model's name");
  Bytes(nameAt, name.length).set(name);
  const complete = exports.convert(model.size, nameAt, name.length) !== 0;
  const bytes = report.Bytes();
  Post({ kind: "done", complete, report: bytes.buffer, size: bytes.length }, [bytes.buffer]);
}

scope.onmessage = (event) => {
  Convert(event.data).catch((error: unknown) =>
    Post({ kind: "failed", reason: error instanceof Error ? error.message : String(error) }),
  );
};
