// The report as the model answers for it: its sections and their pieces,
// found from the index and the bytes near them, read from the source as
// they are asked for.
import { kNewline } from "./bytes";
import { readHeading, Reader, readRow } from "./grammar";
import { Indexer, kRowsPerPiece, sectionName } from "./indexer";
import { cutAfter, inSpanAt, kCutReach, kPieceBytes } from "./pieces";
import type { ByteSource } from "./source";

// A section in report order: -1 is the outer section (heading and index
// rows), 0, 1, 2... the entries' sections. Its bytes are [start, end).
export interface SectionSpan {
  readonly key: number;
  readonly name: string;
  readonly start: number;
  readonly bodyStart: number;
  readonly end: number;
  // False while the end is not yet indexed: `end` is then as far as it is.
  readonly complete: boolean;
}

export interface PieceSpan {
  readonly section: SectionSpan;
  readonly piece: number;
  readonly start: number;
  readonly end: number;
  readonly inSpan: boolean;
}

// How far back a piece looks for the tag that tells whether it starts in a span.
const kSpanReach = 64 * 1024;
// The bytes a request for pieces reads at most.
const kPiecesBytes = 4 << 20;

export class Report {
  constructor(
    readonly source: ByteSource,
    readonly index: Indexer,
  ) {}

  // Section `key`, or null when it is not indexed (yet, or at all).
  section(key: number): SectionSpan | null {
    const index = this.index;
    const head = index.head;
    if (head === null) return null;
    if (key < 0) {
      const end = index.outerEnd >= 0 ? index.outerEnd : index.indexed;
      return { key, name: sectionName(head.tableOffset), start: 0, bodyStart: 0, end, complete: index.outerEnd >= 0 };
    }
    if (key > index.sections || key >= index.rows) return null;
    if (key === index.sections) {
      // The section being read, as far as it is.
      const start = index.readingSection;
      return start < 0 ? null : this.spanOf(key, start, index.indexed, false);
    }
    const known = index.sectionStarts.before(key);
    let start = known.value;
    for (let at = known.index; at < key; at++) start = this.endOf(at, start) + 1;
    const end = key % index.sectionEnds.stride === 0 ? index.sectionEnds.before(key).value : this.endOf(key, start);
    return this.spanOf(key, start, end, true);
  }

  // The section that holds `offset`, among those indexed.
  sectionAt(offset: number): number {
    const index = this.index;
    if (index.sections === 0 || offset < index.sectionStarts.before(0).value) return -1;
    const known = index.sectionStarts.atMost(offset);
    let key = known.index;
    let start = known.value;
    while (key + 1 < index.sections) {
      const next =
        (key + 1) % index.sectionStarts.stride === 0
          ? index.sectionStarts.before(key + 1).value
          : this.endOf(key, start) + 1;
      if (next > offset) break;
      key++;
      start = next;
    }
    return key;
  }

  // Where index row `row` starts, or -1 when it is not indexed.
  rowStart(row: number): number {
    const index = this.index;
    if (row >= index.rows) return -1;
    const piece = Math.floor(row / kRowsPerPiece);
    const known = index.rowPieces.before(piece);
    const bytes = this.source.read(
      known.value,
      Math.min(this.source.size, known.value + (row - known.index * kRowsPerPiece + 1) * 160 + 512),
    );
    const reader = new Reader(bytes, 0);
    if (known.index === 0 && readHeading(reader, index.head!.encoding) === null) return -1;
    for (let at = known.index * kRowsPerPiece; at < row; at++) {
      if (readRow(reader, at, index.head!.encoding) === null) return -1;
    }
    return known.value + reader.at;
  }

  // The pieces that hold bytes [from, to), in report order, as far as they
  // are indexed; bounded in number and bytes.
  pieces(from: number, to: number): PieceSpan[] {
    const found: PieceSpan[] = [];
    let key = this.index.outerEnd >= 0 && from >= this.index.outerEnd ? this.sectionAt(from) : -1;
    let bytes = 0;
    for (let section = this.section(key); section !== null; section = this.section(++key)) {
      for (let piece = this.pieceAt(section, Math.max(from, section.start)); piece !== null; piece = this.next(piece)) {
        found.push(piece);
        bytes += piece.end - piece.start;
        if (piece.end >= to || bytes > kPiecesBytes) return found;
      }
      if (section.end >= to || !section.complete) return found;
    }
    return found;
  }

  // The piece of `section` that holds `offset`, or null where it is not indexed.
  pieceAt(section: SectionSpan, offset: number): PieceSpan | null {
    if (section.key < 0) {
      const rows = this.index.rowPieces;
      let piece = Math.floor(Math.max(0, rows.atMost(offset).index));
      let start = this.outerPieceStart(piece);
      for (
        let next = this.outerPieceStart(piece + 1);
        next >= 0 && next <= offset;
        next = this.outerPieceStart(piece + 1)
      ) {
        piece++;
        start = next;
      }
      return this.outerPiece(section, piece, start);
    }
    let piece = Math.floor(Math.max(0, offset - section.start) / kPieceBytes);
    let start = this.cut(section, piece);
    while (piece > 0 && start > offset) start = this.cut(section, --piece);
    return this.blockPiece(section, piece, start);
  }

  // The piece after `piece`, or null.
  next(piece: PieceSpan): PieceSpan | null {
    if (piece.end >= piece.section.end) return null;
    if (piece.section.key < 0) return this.outerPiece(piece.section, piece.piece + 1, piece.end);
    let next = piece.piece + 1;
    while (this.cut(piece.section, next) < piece.end) next++;
    return this.blockPiece(piece.section, next, piece.end);
  }

  private outerPiece(section: SectionSpan, piece: number, start: number): PieceSpan | null {
    const next = this.outerPieceStart(piece + 1);
    const end = next < 0 ? section.end : next;
    if (start >= end || (next < 0 && !section.complete)) return null;
    return { section, piece, start, end, inSpan: false };
  }

  private outerPieceStart(piece: number): number {
    if (piece === 0) return 0;
    const row = piece * kRowsPerPiece;
    const index = this.index;
    if (row >= index.rows) return -1;
    const rows = index.rowPieces;
    return piece % rows.stride === 0 ? rows.before(piece).value : this.rowStart(row);
  }

  private blockPiece(section: SectionSpan, piece: number, start: number): PieceSpan | null {
    if (start >= section.end) return null;
    const end = this.cut(section, piece + 1);
    if (!section.complete && end >= section.end) return null;
    const bytes = this.source.read(Math.max(section.bodyStart, start - kSpanReach), start);
    const inSpan = piece > 0 && inSpanAt(bytes, start - bytes.length, start);
    return { section, piece, start, end, inSpan };
  }

  // Where piece `piece` of a block's section starts (its end when it has
  // no such piece).
  private cut(section: SectionSpan, piece: number): number {
    if (piece === 0) return section.start;
    const target = Math.max(section.bodyStart, section.start + piece * kPieceBytes);
    if (target >= section.end) return section.end;
    const from = Math.max(section.start, target - kCutReach);
    const bytes = this.source.read(from, Math.min(section.end, target + kCutReach));
    return cutAfter(bytes, from, target, section.end);
  }

  private spanOf(key: number, start: number, end: number, complete: boolean): SectionSpan {
    const head = this.source.read(start, Math.min(end, start + 512));
    const reader = new Reader(head, 0);
    const heading = readHeading(reader, this.index.head!.encoding);
    return { key, name: sectionName(heading ? heading.offset : 0), start, bodyStart: start + reader.at, end, complete };
  }

  // The end of section `key` that starts at `start`: its closing "</div>",
  // read from the source (only between checkpoints).
  private endOf(key: number, start: number): number {
    const ends = this.index.sectionEnds;
    if (key % ends.stride === 0) return ends.before(key).value;
    for (let at = start; at < this.source.size; at += 1 << 20) {
      const bytes = this.source.read(at, Math.min(this.source.size, at + (1 << 20) + 7));
      for (let newline = bytes.indexOf(kNewline, 6); newline >= 0; newline = bytes.indexOf(kNewline, newline + 1)) {
        if (String.fromCharCode(...bytes.subarray(newline - 6, newline)) === "</div>") return at + newline;
      }
    }
    return this.source.size;
  }
}
