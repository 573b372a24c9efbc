// What the page and the model's worker say to each other. The page opens a
// report (a file read where it lies, or a stream of chunks) and asks for
// pieces, places, an array line's elements and finds; the worker answers
// with the index as it grows, the pieces' bytes, the places and elements
// found and the matches as they come.
import type { Encoding } from "./model/decode";
import type { ArrayLine } from "./model/element_scan";

export interface PieceMessage {
  readonly section: number;
  readonly name: string;
  readonly piece: number;
  readonly start: number;
  readonly end: number;
  // The end of the bytes its height stands for: a section's last piece
  // takes the line break after it, the report's last the table's close.
  readonly through: number;
  readonly inSpan: boolean;
  // True when the piece ends the file: markup cut there shows nothing.
  readonly atEnd: boolean;
  readonly bytes: Uint8Array<ArrayBuffer>;
}

// Rows of the table read since the last progress: their numbers, and their
// tags joined by NUL (which no tag's text holds).
export interface EntryBatch {
  readonly offsets: Uint32Array<ArrayBuffer>;
  readonly counts: Uint32Array<ArrayBuffer>;
  readonly tags: string;
}

export interface MatchMessage {
  readonly offset: number;
  readonly length: number;
  readonly section: number;
  // The section's anchor name.
  readonly name: string;
  readonly where: string;
  readonly before: string;
  readonly text: string;
  readonly after: string;
}

export type ToModel =
  // `encoding` when the reader chose one, else null: guessed.
  // Each open and each new indexing has a number that the index's messages carry.
  | { kind: "open"; file: Blob; encoding: Encoding | null; generation: number }
  | { kind: "open"; stream: ReadableStream<Uint8Array>; encoding: Encoding | null; generation: number }
  // Indexes the report open again, in `encoding`, or in the one guessed.
  | { kind: "reencode"; encoding: Encoding | null; generation: number }
  // The pieces that hold bytes [from, to).
  | { kind: "pieces"; id: number; from: number; to: number }
  // Where the place `name` (a_X or i_N) or section `section` begins.
  | { kind: "locate"; id: number; name: string }
  | { kind: "locate"; id: number; section: number }
  // The span of element `index` of an array line, or of the element whose
  // text, or the separator after it, holds report byte `at`.
  | { kind: "element"; id: number; line: ArrayLine; index: number }
  | { kind: "element"; id: number; line: ArrayLine; at: number }
  // Counts an array line's checkpoints before it is looked into; no answer.
  | { kind: "warm"; line: ArrayLine }
  | { kind: "find"; id: number; query: string; exactCase: boolean }
  | { kind: "stop-find" };

export type FromModel =
  // The first bytes read: the table's heading.
  | { kind: "head"; generation: number; encoding: Encoding; tableOffset: number; count: number }
  | { kind: "refused" }
  // A file of no bytes: the report a run that stops before its first byte writes.
  | { kind: "empty" }
  // The file could not be read (it changed on disk, or went away).
  | { kind: "unreadable"; reason: string }
  // The index so far: bytes indexed of `size`, the rows and sections read,
  // and the rows' data read since the last progress (up to a cap).
  | {
      kind: "progress";
      generation: number;
      indexed: number;
      size: number;
      rows: number;
      sections: number;
      outerEnd: number;
      entries: EntryBatch;
      // Once done: each kept row's span to the next block, and the rows by span.
      spans: Float64Array<ArrayBuffer> | null;
      bySize: Uint32Array<ArrayBuffer> | null;
      done: boolean;
      stop: { offset: number; reason: string } | null;
    }
  // `pending` when the bytes asked for lie past what is indexed.
  | { kind: "pieces"; id: number; pieces: PieceMessage[]; pending: boolean }
  // The place's offset, or -1 where the report has none; `pending` while
  // the index has not reached it.
  | { kind: "located"; id: number; offset: number; section: number; name: string; pending: boolean }
  // The element's index and its text's bytes [from, to); index -1 where none is.
  | { kind: "element"; id: number; index: number; from: number; to: number }
  | { kind: "found"; id: number; matches: MatchMessage[]; total: number; searched: number; done: boolean };
