// What the page and its converter worker say to each other. The page hands
// the worker the model's File (it stays on disk; the worker reads the parts
// that the run asks for). The worker sends the report piece by piece, each
// the first `size` bytes of a buffer handed over without a copy, up to the
// bound of what the page keeps in memory; past it the run waits until the
// page has a file to write it to, and then runs only as far ahead of the
// writes as a few pieces, the page handing back each buffer that it holds
// no more for the next pieces. The field map's entries go to the page in
// buffers of kMapBufferBytes, handed over the same way. A map-only run, for
// a model opened beside its report, sends the map and of the report only
// its first kReportHeadBytes and its size.
export const kHeldBytes = 192 << 20;
export const kAheadOfWrites = 16 << 20;
export const kMapBufferBytes = 1 << 20;
export const kReportHeadBytes = 64 << 10;

export type ToWorker =
  | { kind: "model"; file: File; mapOnly: boolean }
  // The page writes every piece from now on to a file: the run may pass the bound.
  | { kind: "saving" }
  // So many more bytes of the report are written, and the buffer that held them if the page keeps it no more.
  | { kind: "written"; size: number; buffer: ArrayBuffer | null }
  // The report could not be written: the run stops.
  | { kind: "unwritable" };

export type FromWorker =
  // `read` is how far the run has read into the model, from 0 to 1.
  | { kind: "progress"; read: number }
  | { kind: "lines"; text: string }
  | { kind: "piece"; buffer: ArrayBuffer; size: number }
  // Whole entries of the field map, the first `size` bytes of `buffer`.
  | { kind: "map"; buffer: ArrayBuffer; size: number }
  // A map-only run's report: its first kReportHeadBytes (fewer if it is
  // shorter), sent once they are written or the run ends, then its size at the end.
  | { kind: "report-head"; buffer: ArrayBuffer; size: number }
  | { kind: "report-size"; size: number }
  // The report passes the bound, and the run waits for a file to write it to.
  | { kind: "paused" }
  // The report passes the bound where the browser cannot suspend the run: it stops there.
  | { kind: "cannot-pause" }
  // `complete` is false where the tool would exit with -3.
  | { kind: "done"; complete: boolean }
  | { kind: "failed"; reason: string };
