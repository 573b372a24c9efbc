// The converter worker: runs the report writer, built for WebAssembly, on
// the model's File, which it reads by parts as the run asks for them. The
// module starts as soon as the worker does. Each piece of the report is
// copied once out of the module's memory and handed to the page; past the
// bound of what the page keeps in memory, the run is suspended until the
// page has a file to write the report to, and then whenever it runs too far
// ahead of the writes (where the browser cannot suspend a WebAssembly call,
// a report past the bound stops there, and the page says why). The field
// map's entries are gathered into buffers of kMapBufferBytes, each sent
// when full and the last at the end. A map-only run keeps none of the
// report: it sends its first bytes and its size, and never waits.
import { ConsoleStdout, OpenFile, File as WasiFile, WASI } from "@bjorn3/browser_wasi_shim";
import moduleBytes from "converter:wasm";
import { instantiateConverter } from "./binding.mjs";
import { ModelReader } from "./model_reader";
import {
  kAheadOfWrites,
  kHeldBytes,
  kMapBufferBytes,
  kReportHeadBytes,
  type FromWorker,
  type ToWorker,
} from "./protocol";

const canSuspend = "Suspending" in WebAssembly;

// The worker's side of its channel (the page's types know only a window's).
const scope = self as unknown as {
  postMessage(message: FromWorker, transfer: Transferable[]): void;
  onmessage: ((event: MessageEvent<ToWorker>) => void) | null;
};
const post = (message: FromWorker, transfer: Transferable[] = []) => scope.postMessage(message, transfer);

// The module's own error stream, used only by its runtime when it aborts.
function errorStream(): ConsoleStdout {
  const decoder = new TextDecoder();
  return new ConsoleStdout((bytes) => console.error(decoder.decode(bytes)));
}

async function instantiate() {
  if (moduleBytes.length === 0) throw new Error("this page was built without the converter (make wasm)");
  const wasi = new WASI([], [], [new OpenFile(new WasiFile([])), errorStream(), errorStream()]);
  return instantiateConverter(
    moduleBytes,
    {
      imports: { wasi_snapshot_preview1: wasi.wasiImport },
      initialize: (instance) =>
        wasi.initialize(instance as { exports: { memory: WebAssembly.Memory; _initialize?: () => unknown } }),
    },
    { suspending: canSuspend },
  );
}

const starting = instantiate();
// A module that fails to start is reported when the model comes.
starting.catch(() => {});

// The buffers that the page handed back, for the next pieces; each holds a
// piece of at most kPieceRoom bytes (the module's output buffer), or more
// for the rare longer piece.
const kPieceRoom = 1 << 20;
const buffers: ArrayBuffer[] = [];

// How far the report has gone to the page, and what the page said of it.
let sent = 0;
let written = 0;
let saving = false;
let unwritable = false;
// The run waiting for the page: for a file to write to, or for writes.
let waiting: (() => void) | null = null;

// Whether the run must wait before the page takes `size` more bytes.
function mustWait(size: number): boolean {
  if (unwritable) return false;
  return saving ? sent - written > kAheadOfWrites : sent + size > kHeldBytes;
}

// The one copy of a piece, out of the module's memory, which the next piece reuses.
function copyOf(bytes: Uint8Array): Uint8Array<ArrayBuffer> {
  const reused = bytes.length <= kPieceRoom ? buffers.pop() : undefined;
  const copy = new Uint8Array(reused ?? new ArrayBuffer(Math.max(kPieceRoom, bytes.length)), 0, bytes.length);
  copy.set(bytes);
  return copy;
}

function send(copy: Uint8Array<ArrayBuffer>): boolean {
  if (unwritable) return false;
  sent += copy.length;
  post({ kind: "piece", buffer: copy.buffer, size: copy.length }, [copy.buffer]);
  return true;
}

async function sendWhenAllowed(copy: Uint8Array<ArrayBuffer>): Promise<boolean> {
  if (!saving) post({ kind: "paused" });
  while (mustWait(copy.length)) await new Promise<void>((resolve) => (waiting = resolve));
  return send(copy);
}

// The field map's entries not yet sent; the core hands whole entries, and
// a buffer holds a whole number of them.
let map = new Uint8Array(kMapBufferBytes);
let mapSize = 0;

function sendMap(): void {
  if (mapSize === 0) return;
  post({ kind: "map", buffer: map.buffer, size: mapSize }, [map.buffer]);
  map = new Uint8Array(kMapBufferBytes);
  mapSize = 0;
}

function addMap(entries: Uint8Array): void {
  for (let at = 0; at < entries.length;) {
    const count = Math.min(entries.length - at, kMapBufferBytes - mapSize);
    map.set(entries.subarray(at, at + count), mapSize);
    mapSize += count;
    at += count;
    if (mapSize === kMapBufferBytes) sendMap();
  }
}

// A map-only run's report: its size, and its head until it is sent.
let reportSize = 0;
let head: Uint8Array<ArrayBuffer> | null = new Uint8Array(kReportHeadBytes);

function sendHead(): void {
  if (!head) return;
  const size = Math.min(reportSize, kReportHeadBytes);
  post({ kind: "report-head", buffer: head.buffer, size }, [head.buffer]);
  head = null;
}

function measure(bytes: Uint8Array): void {
  if (head && reportSize < kReportHeadBytes) head.set(bytes.subarray(0, kReportHeadBytes - reportSize), reportSize);
  reportSize += bytes.length;
  if (reportSize >= kReportHeadBytes) sendHead();
}

async function convert(file: File, mapOnly: boolean): Promise<void> {
  const converter = await starting;
  const model = new ModelReader(file);
  const complete = await converter.convert(model.size, file.name, {
    read: (offset, destination) => model.read(offset, destination),
    piece(bytes, position) {
      post({ kind: "progress", read: Math.min(1, position / Math.max(1, model.size)) });
      if (mapOnly) {
        measure(bytes);
        return true;
      }
      const copy = copyOf(bytes);
      if (!mustWait(copy.length)) return send(copy);
      if (canSuspend) return sendWhenAllowed(copy);
      post({ kind: "cannot-pause" });
      return false;
    },
    message: (bytes) => post({ kind: "lines", text: new TextDecoder().decode(bytes) }),
    fieldMap: addMap,
  });
  sendMap();
  if (mapOnly) {
    sendHead();
    post({ kind: "report-size", size: reportSize });
  }
  post({ kind: "done", complete });
}

scope.onmessage = ({ data: message }) => {
  if (message.kind === "model") {
    convert(message.file, message.mapOnly).catch((error: unknown) =>
      post({ kind: "failed", reason: error instanceof Error ? error.message : String(error) }),
    );
    return;
  }
  if (message.kind === "saving") saving = true;
  else if (message.kind === "written") {
    written += message.size;
    if (message.buffer) buffers.push(message.buffer);
  } else unwritable = true;
  const resume = waiting;
  waiting = null;
  resume?.();
};
