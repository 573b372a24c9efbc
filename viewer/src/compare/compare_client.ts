// STAND-IN for cmpcore's compare client (replaced when cmpcore is merged).
import type { Encoding } from "../model/decode";
import type { CompareEvents } from "./protocol";

export function startCompare(
  left: Blob,
  right: Blob,
  encodings: { left: Encoding | null; right: Encoding | null },
  events: CompareEvents,
): { cancel(): void } {
  void encodings;
  const timer = setTimeout(() => {
    events.progress(1);
    events.done({
      pairing: "index",
      pairs: 0,
      added: 0,
      removed: 0,
      changed: 0,
      complete: left.size === right.size,
      stopped: null,
    });
  });
  return { cancel: () => clearTimeout(timer) };
}
