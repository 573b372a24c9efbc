// What the page and its converter worker say to each other. The page tells
// the worker of the model, then hands over each part of it as it is read,
// without a copy (or says that the file could not be read); the worker
// answers with its progress, the lines the tool would write to its error
// stream, and at the end the whole report, handed over without a copy.
export type ToWorker =
  // The model's bytes come in `parts` parts of `partSize` bytes, the last
  // one shorter.
  | { kind: "model"; name: string; size: number; partSize: number; parts: number }
  | { kind: "part"; index: number; bytes: ArrayBuffer }
  | { kind: "unreadable" };

export type FromWorker =
  // `read` is the share of the model read so far, from 0 to 1.
  | { kind: "progress"; read: number }
  | { kind: "lines"; text: string }
  // The report is the first `size` bytes of `report`.
  | { kind: "done"; complete: boolean; report: ArrayBuffer; size: number }
  | { kind: "failed"; reason: string };
