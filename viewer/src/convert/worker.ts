// The converter worker: runs the report writer, built for WebAssembly, on
// the model that the page reads and hands over part by part. The module
// starts as soon as the worker does, and the run as soon as the model is
// announced: it asks for the bytes it reads, a window or a chunk at a time,
// into its own small buffers, and waits (suspended, where the browser can
// suspend a WebAssembly call; else the run waits for the whole model) for a
// part not read yet. The report is gathered here as it is written and
// handed to the page at the end. No piece of either is left for the garbage
// collector: a model or report of hundreds of MiB would otherwise wait in
// memory twice.
import { ConsoleStdout, OpenFile, File as WasiFile, WASI } from "@bjorn3/browser_wasi_shim";
import moduleBytes from "converter:wasm";
import type { FromWorker, ToWorker } from "./protocol";
import { ReportBuffer } from "./report_buffer";

// Most reports are within four times their model's size.
const kExpectedGrowth = 4;

interface ConverterExports {
  memory: WebAssembly.Memory;
  allocate(size: number): number;
  convert(modelSize: number, name: number, nameSize: number): number | Promise<number>;
}

// What the browser may offer to suspend a WebAssembly call on a promise.
interface Suspension {
  Suspending: new (run: (...args: number[]) => number | Promise<number>) => WebAssembly.ImportValue;
  promising(run: WebAssembly.ExportValue): (...args: number[]) => Promise<number>;
}
const suspension = "Suspending" in WebAssembly ? (WebAssembly as unknown as Suspension) : null;

// The worker's side of its channel (the page's types know only a window's).
const scope = self as unknown as {
  postMessage(message: FromWorker, transfer: Transferable[]): void;
  onmessage: ((event: MessageEvent<ToWorker>) => void) | null;
};
const Post = (message: FromWorker, transfer: Transferable[] = []) => scope.postMessage(message, transfer);

// The model as far as it has come: its parts, and the one read waiting for
// more of them.
class Model {
  private readonly parts: (ArrayBuffer | undefined)[];
  private unreadable = false;
  private waiting: (() => void) | null = null;

  constructor(readonly size: number, private readonly partSize: number, parts: number) {
    this.parts = new Array<ArrayBuffer | undefined>(parts);
  }

  Add(index: number, bytes: ArrayBuffer): void {
    this.parts[index] = bytes;
    this.Wake();
  }

  // The file could not be read: every read from now on fails.
  Fail(): void {
    this.unreadable = true;
    this.Wake();
  }

  // Whether the bytes from `offset` up to `size` of them, or to the model's
  // end, have come (or never will).
  Has(offset: number, size: number): boolean {
    if (this.unreadable) return true;
    const end = Math.min(this.size, offset + size);
    for (let part = Math.floor(offset / this.partSize); part * this.partSize < end; ++part) {
      if (!this.parts[part]) return false;
    }
    return true;
  }

  async WhenHas(offset: number, size: number): Promise<void> {
    while (!this.Has(offset, size)) await new Promise<void>((resolve) => (this.waiting = resolve));
  }

  // Copies the bytes from `offset` into `destination`, as many as fit and
  // the model holds; returns how many, or -1 if the file could not be read.
  CopyTo(offset: number, destination: Uint8Array): number {
    if (this.unreadable) return -1;
    let done = 0;
    while (done < destination.length && offset + done < this.size) {
      const index = Math.floor((offset + done) / this.partSize);
      const part = this.parts[index]!;
      const from = offset + done - index * this.partSize;
      const bytes = new Uint8Array(part, from, Math.min(destination.length - done, part.byteLength - from));
      destination.set(bytes, done);
      done += bytes.length;
    }
    return done;
  }

  private Wake(): void {
    const waiting = this.waiting;
    this.waiting = null;
    waiting?.();
  }
}

// The run under way: its model and its report.
let model: Model | null = null;
let report: ReportBuffer | null = null;
let memory: WebAssembly.Memory | null = null;
const Bytes = (at: number, size: number) => new Uint8Array(memory!.buffer, at, size);

// The module's own error stream, used only by its runtime when it aborts.
function ErrorStream(): ConsoleStdout {
  const decoder = new TextDecoder();
  return new ConsoleStdout((bytes) => console.error(decoder.decode(bytes)));
}

function ReadModel(offset: number, at: number, size: number): number {
  return model!.CopyTo(offset, Bytes(at, size));
}

async function Instantiate(): Promise<ConverterExports> {
  if (moduleBytes.length === 0) throw new Error("this page was built without the converter (make wasm)");
  const page = {
    // Suspends the run only while the bytes have not come.
    read_model: suspension
      ? new suspension.Suspending((offset, at, size) =>
          model!.Has(offset, size)
            ? ReadModel(offset, at, size)
            : model!.WhenHas(offset, size).then(() => ReadModel(offset, at, size)))
      : ReadModel,
    report_piece(at: number, size: number, position: number) {
      report!.Append(Bytes(at, size));
      Post({ kind: "progress", read: Math.min(1, position / Math.max(1, model!.size)) });
      return 1;
    },
    message(at: number, size: number) {
      Post({ kind: "lines", text: new TextDecoder().decode(Bytes(at, size)) });
    },
  };
  const wasi = new WASI([], [], [new OpenFile(new WasiFile([])), ErrorStream(), ErrorStream()]);
  const { instance } = await WebAssembly.instantiate(moduleBytes, { wasi_snapshot_preview1: wasi.wasiImport, page });
  wasi.initialize(instance as { exports: { memory: WebAssembly.Memory; _initialize?: () => unknown } });
  const exports = instance.exports as unknown as ConverterExports;
  memory = exports.memory;
  return suspension ? { ...exports, convert: suspension.promising(instance.exports.convert) } : exports;
}

const starting = Instantiate();
// A module that fails to start is reported when the model comes.
starting.catch(() => {});

async function Convert(name: string): Promise<void> {
  const exports = await starting;
  if (!suspension) await model!.WhenHas(0, model!.size);
  report = new ReportBuffer(kExpectedGrowth * model!.size);
  const encoded = new TextEncoder().encode(name);
  const nameAt = exports.allocate(encoded.length);
  if (nameAt === 0 && encoded.length !== 0) throw new Error("no memory for the model's name");
  Bytes(nameAt, encoded.length).set(encoded);
  const complete = (await exports.convert(model!.size, nameAt, encoded.length)) !== 0;
  const bytes = report.Bytes();
  Post({ kind: "done", complete, report: bytes.buffer, size: bytes.length }, [bytes.buffer]);
}

scope.onmessage = ({ data: message }) => {
  if (message.kind === "model") {
    model = new Model(message.size, message.partSize, message.parts);
    Convert(message.name).catch((error: unknown) =>
      Post({ kind: "failed", reason: error instanceof Error ? error.message : String(error) }),
    );
  } else if (message.kind === "part") {
    model!.Add(message.index, message.bytes);
  } else {
    model!.Fail();
  }
};
