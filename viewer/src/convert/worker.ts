// The converter worker: runs the report writer, built for WebAssembly, on
// the model that the page has read. The module starts as soon as the worker
// does, while the page reads the model; then it asks for the bytes it reads,
// a window or a chunk at a time, into its own small buffers. The report is
// gathered here as it is written and handed to the page at the end. No
// piece of either is left for the garbage collector: a model or report of
// hundreds of MiB would otherwise wait in memory twice.
import { ConsoleStdout, OpenFile, File as WasiFile, WASI } from "@bjorn3/browser_wasi_shim";
import moduleBytes from "converter:wasm";
import { CopyModelBytes } from "./model_parts";
import type { FromWorker, ModelMessage } from "./protocol";
import { ReportBuffer } from "./report_buffer";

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
  onmessage: ((event: MessageEvent<ModelMessage>) => void) | null;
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

// The run under way: its model and its report.
let model: ModelMessage | null = null;
let report: ReportBuffer | null = null;
let memory: WebAssembly.Memory | null = null;
const Bytes = (at: number, size: number) => new Uint8Array(memory!.buffer, at, size);

const starting = Instantiate({
  read_model(offset: number, at: number, size: number) {
    return CopyModelBytes(model!, offset, Bytes(at, size));
  },
  report_piece(at: number, size: number, position: number) {
    report!.Append(Bytes(at, size));
    Post({ kind: "progress", read: Math.min(1, position / Math.max(1, model!.size)) });
  },
  message(at: number, size: number) {
    Post({ kind: "lines", text: new TextDecoder().decode(Bytes(at, size)) });
  },
});
// A module that fails to start is reported when the model comes.
starting.catch(() => {});

async function Convert(message: ModelMessage): Promise<void> {
  const exports = await starting;
  memory = exports.memory;
  model = message;
  report = new ReportBuffer(kExpectedGrowth * message.size);
  const name = new TextEncoder().encode(message.name);
  const nameAt = exports.allocate(name.length);
  if (nameAt === 0 && name.length !== 0) throw new Error("no memory for the model's name");
  Bytes(nameAt, name.length).set(name);
  const complete = exports.convert(message.size, nameAt, name.length) !== 0;
  const bytes = report.Bytes();
  Post({ kind: "done", complete, report: bytes.buffer, size: bytes.length }, [bytes.buffer]);
}

scope.onmessage = (event) => {
  Convert(event.data).catch((error: unknown) =>
    Post({ kind: "failed", reason: error instanceof Error ? error.message : String(error) }),
  );
};
