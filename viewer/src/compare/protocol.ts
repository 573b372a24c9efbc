// STAND-IN for cmpcore's compare protocol (replaced when cmpcore is merged).
export interface Span {
  readonly offset: number;
  readonly length: number;
}
export interface ElementDifference {
  readonly index: number;
  readonly left: Span | null;
  readonly right: Span | null;
  readonly leftText: string;
  readonly rightText: string;
}
export interface LineDifference {
  readonly label: string;
  readonly record: number;
  readonly left: Span | null;
  readonly right: Span | null;
  readonly leftText: string;
  readonly rightText: string;
  readonly elements: readonly ElementDifference[];
  readonly elementsDiffering: number;
}
export interface BlockDifference {
  readonly kind: "added" | "removed" | "changed";
  readonly tag: string;
  readonly leftRow: number;
  readonly rightRow: number;
  readonly leftSection: Span | null;
  readonly rightSection: Span | null;
  readonly differing: number;
  readonly lines: readonly LineDifference[];
}
export interface CompareSummary {
  readonly pairing: "index" | "table-diff";
  readonly pairs: number;
  readonly added: number;
  readonly removed: number;
  readonly changed: number;
  readonly complete: boolean;
  readonly stopped: string | null;
}
export interface CompareEvents {
  progress(fraction: number): void;
  blocks(blocks: BlockDifference[]): void;
  done(summary: CompareSummary): void;
  failed(reason: string): void;
}
