// Converts a model in a worker, off the page's thread. The worker is made
// from its bundled script held in the page, since a page opened from a file
// may not start one from a file beside it. The page reads the model while
// the worker starts, and hands it over.
import workerScript from "converter:worker";
import { LayoutOf, ReadParts } from "./model_parts";
import type { FromWorker, ToWorker } from "./protocol";

export interface Conversion {
  report: Uint8Array<ArrayBuffer>;
  // The lines the tool writes to its error stream for this model.
  lines: string;
  // False where the tool would exit with -3: the report stops early.
  complete: boolean;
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
function WorkerUrl(): unknown {
  workerUrl ??= URL.createObjectURL(new Blob([workerScript], { type: "text/javascript" }));
  policy ??= window.trustedTypes?.createPolicy("converter", {
    createScriptURL(url) {
      if (url !== workerUrl) throw new TypeError("not the converter's script");
      return url;
    },
  }) ?? null;
  return policy ? policy.createScriptURL(workerUrl) : workerUrl;
}

// The conversion under way, if any.
let running: Worker | null = null;

// Stops the conversion under way: its promise then never settles, so that
// nothing of it reaches the page after another file was opened.
export function CancelConversion(): void {
  running?.terminate();
  running = null;
}

export function ConvertModel(model: File, onProgress: (fraction: number) => void): Promise<Conversion> {
  CancelConversion();
  return new Promise((resolve, reject) => {
    const worker = new Worker(WorkerUrl() as string);
    running = worker;
    let lines = "";
    const End = () => {
      worker.terminate();
      if (running === worker) running = null;
    };
    worker.onmessage = (event: MessageEvent<FromWorker>) => {
      const message = event.data;
      if (message.kind === "progress") {
        onProgress(message.read);
      } else if (message.kind === "lines") {
        lines += message.text;
      } else if (message.kind === "done") {
        End();
        // The report may end before the model's last bytes (its table).
        onProgress(1);
        resolve({ report: new Uint8Array(message.report, 0, message.size), lines, complete: message.complete });
      } else {
        End();
        reject(new Error(`could not be converted: ${message.reason}`));
      }
    };
    worker.onerror = (event) => {
      End();
      reject(new Error(`could not be converted: ${event.message}`));
    };
    // A file that cannot be read, or not whole, ends the run with the
    // tool's read error.
    const Send = (message: ToWorker, transfer: Transferable[] = []) => {
      if (running === worker) worker.postMessage(message, transfer);
    };
    const layout = LayoutOf(model.size);
    Send({ kind: "model", name: model.name, size: model.size, ...layout });
    ReadParts(model, layout, (index, bytes) => Send({ kind: "part", index, bytes }, [bytes]))
      .catch(() => Send({ kind: "unreadable" }));
  });
}
