// The converter worker: runs the report writer, built for WebAssembly, on
// the model's bytes. The model is read straight into the module's memory
// and held only there; each piece of the report is copied out and handed to
// the page as it is written.
import { ConsoleStdout, OpenFile, File as WasiFile, WASI } from "@bjorn3/browser_wasi_shim";
import moduleBytes from "converter:wasm";
import type { FromWorker } from "./protocol";

interface ConverterExports {
  memory: WebAssembly.Memory;
  _initialize(): void;
  allocate(size: number): number;
  release(at: number): void;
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

async function Convert(file: File): Promise<void> {
  if (moduleBytes.length === 0) throw new Error("this page was built without the converter (make wasm)");
  let exports: ConverterExports | null = null;
  let modelSize = 0;
  const Bytes = (at: number, size: number) => new Uint8Array(exports!.memory.buffer, at, size);
  const page = {
    report_piece(at: number, size: number, position: number) {
      const piece = Bytes(at, size).slice();
      Post({ kind: "piece", bytes: piece.buffer, read: Math.min(1, position / Math.max(1, modelSize)) }, [piece.buffer]);
    },
    message(at: number, size: number) {
      Post({ kind: "lines", text: new TextDecoder().decode(Bytes(at, size)) });
    },
  };
  const wasi = new WASI([], [], [new OpenFile(new WasiFile([])), ErrorStream(), ErrorStream()]);
  const { instance } = await WebAssembly.instantiate(moduleBytes, { wasi_snapshot_preview1: wasi.wasiImport, page });
  exports = instance.exports as unknown as ConverterExports;
  wasi.initialize(instance as { exports: { memory: WebAssembly.Memory; _initialize?: () => unknown } });

  const model = exports.allocate(file.size);
  if (model === 0 && file.size !== 0) throw new Error(`no memory for a model of ${file.size} bytes`);
  const reader = file.stream().getReader();
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    if (modelSize + value.length > file.size) throw new Error("the file grew while it was read");
    Bytes(model + modelSize, value.length).set(value);
    modelSize += value.length;
  }
  const name = new TextEncoder().encode(file.name);
  const nameAt = exports.allocate(name.length);
  Bytes(nameAt, name.length).set(name);
  const complete = exports.convert(model, modelSize, nameAt, name.length) !== 0;
  Post({ kind: "done", complete });
}

scope.onmessage = (event) => {
  Convert(event.data).catch((error: unknown) =>
    Post({ kind: "failed", reason: error instanceof Error ? error.message : String(error) }),
  );
};
