// The index of a report, made in one pass as its bytes stream past: the
// outer section's heading, the index rows, and where each block's section
// begins and ends. It stays bounded at any size: the rows' data and the
// names of blocks are kept up to a cap, and the places of rows and
// sections as checkpoints whose stride grows with the report; what lies
// between two checkpoints is read again from them when needed.
import { ascii, bytesAt, kNewline } from "./bytes";
import { Checkpoints } from "./checkpoints";
import { Encoding, kSniffedBytes, sniffEncoding } from "./decode";
import { EntryTable } from "./entries";
import {
  closeEnd,
  Heading,
  kSectionClose,
  kSectionOpen,
  Line,
  readHeading,
  Reader,
  readRow,
  scanHeading,
  scanRow,
} from "./grammar";

export const kRowsPerPiece = 256;
// Rows whose data is kept (for the block list and to check each section's
// heading against its row), and block names kept for links.
export const kEntryCap = 1 << 19;
const kCheckpointCap = 1 << 18;
// The bytes a heading or a row takes at most, and so the bytes that must be
// at hand before one is read.
const kLineReach = 512;
// The bytes read at a time.
export const kStepBytes = 1 << 20;

const kDivClose = ascii("</div>");

// Where the report stopped making sense, shown beside what could be read.
export interface Stop {
  readonly offset: number;
  readonly reason: string;
}

export interface Head {
  readonly encoding: Encoding;
  readonly tableOffset: number;
  // The entries the table's heading claims.
  readonly count: number;
}

function hex(value: number): string {
  return value.toString(16);
}

export class Indexer {
  head: Head | null = null;
  stop: Stop | null = null;
  refused = false;
  // The report holds no byte at all.
  empty = false;
  // Bytes indexed: all before this offset is known.
  indexed = 0;
  done = false;

  // Rows read and their data, up to the cap.
  rows = 0;
  readonly entries = new EntryTable();
  // The end of the outer section (heading and rows), -1 while rows are read.
  outerEnd = -1;
  // Every kRowsPerPiece-th row's start.
  readonly rowPieces = new Checkpoints(kCheckpointCap);
  // Sections read (complete) and checkpoints of their starts and ends.
  sections = 0;
  readonly sectionStarts = new Checkpoints(kCheckpointCap);
  readonly sectionEnds = new Checkpoints(kCheckpointCap);
  // The first section of each block offset, up to the cap.
  readonly names = new Map<number, number>();
  // The start of the section being read, if its body is being scanned.
  private sectionStart = -1;
  // The fields of the row or heading being read.
  private readonly line = new Line();
  // The block offset of the last section whose name is known.
  private lastNamed = -1;

  // Where the next step begins to read.
  get nextRead(): number {
    return this.scanFrom >= 0 ? Math.max(0, this.scanFrom - kDivClose.length) : this.at;
  }

  get readingSection(): number {
    return this.sectionStart;
  }
  private scanFrom = -1;
  private at = 0;

  // `encoding` when the reader chose one; else it is guessed from the first bytes.
  constructor(private readonly chosen: Encoding | null = null) {}

  // Indexes the next bytes of `read` (size bytes so far; `complete` when no
  // more come). Returns false when it needs more bytes than there are.
  step(read: (from: number, to: number) => Uint8Array, size: number, complete: boolean): boolean {
    if (this.done) return false;
    const from = this.nextRead;
    const to = Math.min(size, from + kStepBytes);
    const final = complete && to === size;
    if (!final && to - from < kLineReach) return false;
    const bytes = read(from, to);
    if (this.head === null) {
      if (!final && to < kSniffedBytes) return false;
      this.readHead(bytes, final);
      if (this.done) return true;
    }
    if (this.outerEnd < 0) this.readRows(bytes, from, final);
    if (this.outerEnd >= 0 && !this.done) this.readSections(bytes, from, final);
    const before = this.indexed;
    this.indexed = this.done ? size : this.scanFrom >= 0 ? this.scanFrom : this.at;
    return this.done || this.indexed > before || to - from >= kStepBytes;
  }

  private readHead(bytes: Uint8Array, final: boolean): void {
    if (final && bytes.length === 0) {
      this.empty = true;
      this.done = true;
      return;
    }
    const encoding = this.chosen ?? sniffEncoding(bytes, final);
    const reader = new Reader(bytes, 0);
    const outer = readHeading(reader, encoding);
    if (outer === null) {
      this.refused = true;
      this.done = true;
      return;
    }
    this.head = { encoding, tableOffset: outer.offset, count: outer.count };
    this.at = reader.at;
    this.rowPieces.add(0);
  }

  private readRows(bytes: Uint8Array, base: number, final: boolean): void {
    const head = this.head!;
    const line = this.line;
    const reader = new Reader(bytes, 0);
    let at = this.at - base;
    while (this.rows < head.count) {
      if (!final && bytes.length - at < kLineReach) return;
      let end = scanRow(bytes, at, this.rows, line);
      if (end < 0) {
        reader.at = at;
        const entry = readRow(reader, this.rows, head.encoding);
        if (entry === null) {
          this.stopAt(base + at, `index row ${this.rows} of ${head.count} is not a table row`);
          this.at = this.outerEnd = base + at;
          return;
        }
        Object.assign(line, entry);
        end = reader.at;
      }
      if (this.rows < kEntryCap) this.entries.push(line);
      this.rows++;
      at = end;
      this.at = base + at;
      if (this.rows % kRowsPerPiece === 0 && this.rows < head.count) this.rowPieces.add(this.at);
    }
    this.outerEnd = this.at;
    if (head.count === 0) this.closeTable(bytes, base, final);
  }

  private readSections(bytes: Uint8Array, base: number, final: boolean): void {
    const head = this.head!;
    while (!this.done) {
      if (this.scanFrom >= 0) {
        if (!this.scanBody(bytes, base, final)) return;
        continue;
      }
      if (this.sections >= this.rows) {
        this.closeTable(bytes, base, final);
        return;
      }
      const start = this.at - base;
      if (!final && bytes.length - start < kLineReach) return;
      const key = this.sections;
      let heading: Heading | null = this.line;
      let end = scanHeading(bytes, start, heading);
      if (end < 0) {
        if (key > 0 && !bytesAt(bytes, start, kSectionOpen)) {
          this.stopAt(base + start, `what follows the section of entry ${key - 1} is not a section`);
          return;
        }
        const reader = new Reader(bytes, start);
        heading = readHeading(reader, head.encoding);
        end = reader.at;
      }
      if (heading === null && bytes.length - start < 80 && bytes.indexOf(kNewline, start) < 0) {
        this.stopAt(base + bytes.length, `the report ends in the heading of entry ${key}`);
        return;
      }
      const entries = this.entries;
      const known = key < entries.count;
      if (
        heading === null ||
        (known &&
          (heading.offset !== entries.offsets[key] ||
            heading.count !== entries.counts[key] ||
            heading.tag !== entries.tags[key]))
      ) {
        const what = known ? ` (${entries.tags[key]} at 0x${hex(entries.offsets[key])})` : "";
        this.stopAt(base + start, `the section of entry ${key}${what} does not begin with its heading`);
        return;
      }
      this.sectionStart = base + start;
      this.scanFrom = base + end;
      if (heading.offset !== this.lastNamed && this.names.size < kEntryCap && !this.names.has(heading.offset)) {
        this.names.set(heading.offset, key);
      }
      this.lastNamed = heading.offset;
      // An empty body: its close follows the heading.
      const close = closeEnd(bytes, end);
      if (close >= 0) {
        this.endSection(base + close - 1);
        this.at = base + close;
      }
    }
  }

  // Looks for the section's close; true when it was found (or the report
  // ended without one).
  private scanBody(bytes: Uint8Array, base: number, final: boolean): boolean {
    for (let newline = bytes.indexOf(kNewline, this.scanFrom - base); ;) {
      if (newline < 0) {
        if (!final) {
          this.scanFrom = base + bytes.length;
          return false;
        }
        this.endSection(base + bytes.length);
        this.stopAt(base + bytes.length, `the report ends inside the section of entry ${this.sections - 1}`);
        return true;
      }
      if (bytesAt(bytes, newline - kDivClose.length, kDivClose)) {
        this.endSection(base + newline);
        this.at = base + newline + 1;
        return true;
      }
      newline = bytes.indexOf(kNewline, newline + 1);
    }
  }

  private endSection(end: number): void {
    this.sectionStarts.add(this.sectionStart);
    this.sectionEnds.add(end);
    this.sections++;
    this.scanFrom = -1;
    this.sectionStart = -1;
  }

  private closeTable(bytes: Uint8Array, base: number, final: boolean): void {
    const at = this.at - base;
    if (!final && bytes.length - at <= kSectionClose.length) return;
    if (!bytesAt(bytes, at, kSectionClose)) {
      this.stopAt(this.at, "the reference table's section is not closed where the report ends");
    } else if (this.at + kSectionClose.length !== base + bytes.length || !final) {
      this.stopAt(this.at + kSectionClose.length, "more follows the end of the reference table's section");
    } else {
      this.done = true;
    }
  }

  private stopAt(offset: number, reason: string): void {
    this.stop = { offset, reason };
    this.done = true;
  }
}

// A section's name: its block's anchor.
export function sectionName(offset: number): string {
  return `a_${hex(offset)}`;
}
