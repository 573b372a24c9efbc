// The page's side of the compare worker: one compare at a time, each in a
// worker of its own, stopped by a new compare or by cancel().
import workerScript from "compare:worker";
import type { Encoding } from "../model/decode";
import type { CompareEvents, FromCompare, ToCompare } from "./protocol";
import { workerScriptUrl } from "../worker_script";

const scriptUrl = workerScriptUrl("compare", workerScript);
let running: Worker | null = null;

export function startCompare(
  left: Blob,
  right: Blob,
  encodings: { left: Encoding | null; right: Encoding | null },
  events: CompareEvents,
): { cancel(): void } {
  running?.terminate();
  const worker = new Worker(scriptUrl());
  running = worker;
  const stop = () => {
    worker.terminate();
    if (running === worker) running = null;
  };
  worker.onmessage = (event: MessageEvent<FromCompare>) => {
    const message = event.data;
    if (message.kind === "progress") events.progress(message.fraction);
    else if (message.kind === "blocks") events.blocks(message.blocks);
    else if (message.kind === "done") {
      stop();
      events.done(message.summary);
    } else {
      stop();
      events.failed(message.reason);
    }
  };
  worker.onerror = (event) => {
    stop();
    events.failed(event.message || "the compare stopped");
  };
  worker.postMessage({ kind: "compare", left, right, encodings } satisfies ToCompare);
  return { cancel: stop };
}
