// What the compare engine tells the page about two reports, and the
// messages between the page and the compare worker.
import type { Encoding } from "../model/decode";

// The first differing lines a block lists, and the first differing
// elements an array line lists; all are counted.
export const kShownLines = 64;
export const kShownElements = 16;

export interface Span {
  readonly offset: number;
  readonly length: number;
} // bytes of a report

export interface ElementDifference {
  readonly index: number;
  readonly left: Span | null;
  readonly right: Span | null;
  readonly leftText: string;
  readonly rightText: string;
}

export interface LineDifference {
  readonly label: string; // as shown, e.g. "Flags", "Reference Table"; "" for the block's heading and a value line
  readonly record: number; // record index within the block; -1 for the block's heading
  readonly left: Span | null; // null: the line is only on the right
  readonly right: Span | null;
  readonly leftText: string;
  readonly rightText: string;
  readonly elements: readonly ElementDifference[]; // an array line's first differing elements (at most kShownElements)
  readonly elementsDiffering: number; // all its differing elements; 0 for a line that is no array
}

export interface BlockDifference {
  readonly kind: "added" | "removed" | "changed";
  readonly tag: string;
  readonly leftRow: number; // -1 when added
  readonly rightRow: number; // -1 when removed
  readonly leftSection: Span | null; // the block's section in each report
  readonly rightSection: Span | null;
  readonly differing: number; // fields and elements that differ in all
  readonly lines: readonly LineDifference[]; // the first (at most kShownLines), in report order
}

export interface CompareSummary {
  readonly pairing: "index" | "table-diff";
  readonly pairs: number;
  readonly added: number;
  readonly removed: number;
  readonly changed: number;
  // False when rows past the cap were left out, or a report stopped making
  // sense before its end (`stopped` says where and why).
  readonly complete: boolean;
  readonly stopped: string | null;
}

export interface CompareEvents {
  progress(fraction: number): void;
  blocks(blocks: BlockDifference[]): void;
  done(summary: CompareSummary): void;
  failed(reason: string): void;
}

export interface Encodings {
  readonly left: Encoding | null;
  readonly right: Encoding | null;
}

export type ToCompare = { kind: "compare"; left: Blob; right: Blob; encodings: Encodings };

export type FromCompare =
  | { kind: "progress"; fraction: number }
  | { kind: "blocks"; blocks: BlockDifference[] }
  | { kind: "done"; summary: CompareSummary }
  | { kind: "failed"; reason: string };
