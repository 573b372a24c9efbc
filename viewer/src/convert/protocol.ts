// What the page and its converter worker say to each other. The page reads
// the model and hands it over once, without a copy; the worker answers with
// its progress, the lines the tool would write to its error stream, and at
// the end the whole report, handed over without a copy.
export interface ModelMessage {
  name: string;
  size: number;
  // The model's bytes in parts of `partSize` bytes, the last one shorter.
  partSize: number;
  parts: ArrayBuffer[];
}

export type FromWorker =
  // `read` is the share of the model read so far, from 0 to 1.
  | { kind: "progress"; read: number }
  | { kind: "lines"; text: string }
  // The report is the first `size` bytes of `report`.
  | { kind: "done"; complete: boolean; report: ArrayBuffer; size: number }
  | { kind: "failed"; reason: string };
