// The converter worker: runs the report writer, built for WebAssembly, on
// the model's bytes. The model is read straight into the module's memory
// and held only there; the report is gathered here as it is written and
// handed to the page at the end. No piece of either is left for the garbage
// collector: a model or report of hundreds of MiB would otherwise wait in
// memory twice.
import { ConsoleStdout, OpenFile, File as WasiFile, WASI } from "@bjorn3/browser_wasi_shim";
import moduleBytes from "converter:wasm";
import type { FromWorker } from "./protocol";
import { ReportBuffer } from "./report_buffer";

// The model is read through one buffer of this size.
const kReadBytes = 1 << 20;
// Most reports are within four times their model's size.
const kExpectedGrowth = 4;

interface ConverterExports {
  memory: WebAssembly.Memory;
  allocate(size: number): number;
  convert(model: number, modelSize: number, name: number, nameSize: number): number;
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

// Reads the file into the module's memory at `at`, through one reused
// buffer; returns how many bytes it held.
async function ReadInto(file: File, Bytes: (at: number, size: number) => Uint8Array, at: number): Promise<number> {
  const reader = file.stream().getReader({ mode: "byob" });
  let buffer = new ArrayBuffer(kReadBytes);
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read(new Uint8Array(buffer));
    if (done || !value) break;
    if (size + value.length > file.size) throw new Error("the file grew while it was read");
    Bytes(at + size, value.length).set(value);
    size += value.length;
    buffer = value.buffer as ArrayBuffer;
  }
  return size;
}

async function Convert(file: File): Promise<void> {
  let memory: WebAssembly.Memory | null = null;
  let modelSize = 0;
  const Bytes = (at: number, size: number) => new Uint8Array(memory!.buffer, at, size);
  const report = new ReportBuffer(kExpectedGrowth * file.size);
  const exports = await Instantiate({
    report_piece(at: number, size: number, position: number) {
      report.Append(Bytes(at, size));
      Post({ kind: "progress", read: Math.min(1, position / Math.max(1, modelSize)) });
    },
    message(at: number, size: number) {
      Post({ kind: "lines", text: new TextDecoder().decode(Bytes(at, size)) });
    },
  });
  memory = exports.memory;
  const model = exports.allocate(file.size);
  if (model === 0 && file.size !== 0) throw new Error(`no memory for a model of ${file.size} bytes`);
  modelSize = await ReadInto(file, Bytes, model);
  const name = new TextEncoder().encode(file.name);
  const nameAt = exports.allocate(name.length);
  Bytes(nameAt, name.length).set(name);
  const complete = exports.convert(model, modelSize, nameAt, name.length) !== 0;
  const bytes = report.Bytes();
  Post({ kind: "done", complete, report: bytes.buffer, size: bytes.length }, [bytes.buffer]);
}

scope.onmessage = (event) => {
  Convert(event.data).catch((error: unknown) =>
    Post({ kind: "failed", reason: error instanceof Error ? error.message : String(error) }),
  );
};
