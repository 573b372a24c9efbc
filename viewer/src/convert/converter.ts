// Converts a model in a worker, off the page's thread. The worker is made
// from its bundled script held in the page, since a page opened from a file
// may not start one from a file beside it. The model's File goes to the
// worker, which reads it where it lies.
import workerScript from "converter:worker";
import type { FromWorker, ToWorker } from "./protocol";

// What a conversion tells as it runs.
export interface ConversionEvents {
  progress(fraction: number): void;
  // Lines that the tool writes to its error stream.
  lines(text: string): void;
  piece(bytes: Uint8Array<ArrayBuffer>): void;
  // Whole entries of the field map, in order.
  map(entries: Uint8Array<ArrayBuffer>): void;
  // A map-only run's report: its first bytes, then its size.
  reportHead?(bytes: Uint8Array<ArrayBuffer>): void;
  reportSize?(size: number): void;
  // The report passes what the page keeps in memory: the run waits for `saving()`.
  paused(): void;
  cannotPause(): void;
  // `complete` is false where the tool would exit with -3.
  done(complete: boolean): void;
  failed(reason: string): void;
}

export interface Conversion {
  // Every piece from now on is written to a file: the run may pass the bound.
  saving(): void;
  // `buffer`, which held them, if given, is handed back to the worker.
  written(size: number, buffer: ArrayBuffer | null): void;
  // The report could not be written: the run stops.
  unwritable(): void;
  // Stops the run: nothing more of it is told.
  cancel(): void;
}

interface ScriptUrlPolicy {
  createScriptURL(url: string): unknown;
}
declare global {
  interface Window {
    trustedTypes?: {
      createPolicy(name: string, rules: { createScriptURL(url: string): string }): ScriptUrlPolicy;
    };
  }
}

// The page takes script URLs only through this policy, and it lets through
// only the worker's own script, held in a Blob of the page.
let workerUrl: string | null = null;
let policy: ScriptUrlPolicy | null = null;
function scriptUrl(): unknown {
  workerUrl ??= URL.createObjectURL(new Blob([workerScript], { type: "text/javascript" }));
  policy ??=
    window.trustedTypes?.createPolicy("converter", {
      createScriptURL(url) {
        if (url !== workerUrl) throw new TypeError("not the converter's script");
        return url;
      },
    }) ?? null;
  return policy ? policy.createScriptURL(workerUrl) : workerUrl;
}

// `mapOnly`: the report is not kept, only measured (reportHead, reportSize).
export function startConversion(model: File, events: ConversionEvents, mapOnly = false): Conversion {
  const worker = new Worker(scriptUrl() as string);
  let running = true;
  const stop = () => {
    running = false;
    worker.terminate();
  };
  const send = (message: ToWorker, transfer: Transferable[] = []) => {
    if (running) worker.postMessage(message, transfer);
  };
  worker.onmessage = ({ data: message }: MessageEvent<FromWorker>) => {
    if (!running) return;
    if (message.kind === "progress") events.progress(message.read);
    else if (message.kind === "lines") events.lines(message.text);
    else if (message.kind === "piece") events.piece(new Uint8Array(message.buffer, 0, message.size));
    else if (message.kind === "map") events.map(new Uint8Array(message.buffer, 0, message.size));
    else if (message.kind === "report-head") events.reportHead?.(new Uint8Array(message.buffer, 0, message.size));
    else if (message.kind === "report-size") events.reportSize?.(message.size);
    else if (message.kind === "paused") events.paused();
    else if (message.kind === "cannot-pause") events.cannotPause();
    else if (message.kind === "done") {
      stop();
      events.done(message.complete);
    } else {
      stop();
      events.failed(message.reason);
    }
  };
  worker.onerror = (event) => {
    stop();
    events.failed(event.message);
  };
  send({ kind: "model", file: model, mapOnly });
  return {
    saving: () => send({ kind: "saving" }),
    written: (size, buffer) => send({ kind: "written", size, buffer }, buffer ? [buffer] : []),
    unwritable: () => send({ kind: "unwritable" }),
    cancel: stop,
  };
}
