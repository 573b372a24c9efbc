// What the page and its converter worker say to each other. The page sends
// the model's File once; the worker answers with pieces of the report, in
// order, the lines the tool would write to its error stream, and the end.
export type FromWorker =
  // `read` is the share of the model read so far, from 0 to 1.
  | { kind: "piece"; bytes: ArrayBuffer; read: number }
  | { kind: "lines"; text: string }
  | { kind: "done"; complete: boolean }
  | { kind: "failed"; reason: string };
