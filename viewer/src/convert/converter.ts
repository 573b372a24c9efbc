// Converts a model in a worker, off the page's thread, made from its bundled
// script held in the page (worker_script.ts). The model's File goes to the
// worker, which reads it where it lies.
import workerScript from "converter:worker";
import { workerScriptUrl } from "../worker_script";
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

const scriptUrl = workerScriptUrl("converter", workerScript);

export function startConversion(model: File, events: ConversionEvents, mapOnly = false): Conversion {
  const worker = new Worker(scriptUrl());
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
