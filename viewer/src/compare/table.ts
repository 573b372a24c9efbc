// One report's side of a compare: its encoding and its reference table,
// read from the outer section's heading and rows into typed arrays (a few
// entries per row, up to kRowCap rows).
import { Encoding, kSniffedBytes, sniffEncoding } from "../model/decode";
import { kNotAReport, Line, readHeading, Reader, readRow, scanRow } from "../model/grammar";
import { Cursor } from "./cursor";

// Rows kept of each table. Rows past it are neither paired nor compared,
// and the summary says the compare is not complete.
export const kRowCap = 1 << 21;
// The bytes a heading or a row takes at most.
export const kLineReach = 512;

// Tags as small numbers, one numbering for both sides.
export class Tags {
  private readonly numbers = new Map<string, number>();
  readonly names: string[] = [];
  number(tag: string): number {
    let found = this.numbers.get(tag);
    if (found === undefined) {
      found = this.names.length;
      this.numbers.set(tag, found);
      this.names.push(tag);
    }
    return found;
  }
}

export class Side {
  readonly cursor: Cursor;
  encoding: Encoding = "windows-1252";
  tableOffset = 0;
  // The rows the table's heading claims, and those read and kept.
  claimed = 0;
  rows = 0;
  tags = new Int32Array(0);
  versions = new Uint32Array(0);
  counts = new Uint32Array(0);
  offsets = new Uint32Array(0);
  // Where the next section to read begins: after the rows, the first.
  pos = 0;
  // Why this report stopped making sense before its end, and where.
  stop: string | null = null;
  private byOffset: Uint32Array | null = null;

  constructor(
    readonly name: "left" | "right",
    blob: Blob,
    private readonly chosen: Encoding | null,
  ) {
    this.cursor = new Cursor(blob);
  }

  // Reads the heading and the rows; the reason when this is no report.
  async readTable(tags: Tags): Promise<string | null> {
    const cursor = this.cursor;
    await cursor.load(0, kSniffedBytes);
    if (cursor.size === 0) return kNotAReport;
    this.encoding = this.chosen ?? sniffEncoding(cursor.bytes, cursor.end === cursor.size);
    const reader = new Reader(cursor.bytes, 0);
    const heading = readHeading(reader, this.encoding);
    if (heading === null) return kNotAReport;
    this.tableOffset = heading.offset;
    this.claimed = heading.count;
    const kept = Math.min(heading.count, kRowCap);
    this.tags = new Int32Array(kept);
    this.versions = new Uint32Array(kept);
    this.counts = new Uint32Array(kept);
    this.offsets = new Uint32Array(kept);
    const line = new Line();
    let at = reader.at;
    for (let index = 0; index < heading.count; index++) {
      if (!cursor.has(at, kLineReach)) await cursor.load(at, kLineReach);
      const bytes = cursor.bytes;
      const base = cursor.start;
      let end = scanRow(bytes, at - base, index, line);
      if (end < 0) {
        const careful = new Reader(bytes, at - base);
        const entry = readRow(careful, index, this.encoding);
        if (entry === null) {
          this.stop = `index row ${index} of ${heading.count} is not a table row`;
          break;
        }
        Object.assign(line, entry);
        end = careful.at;
      }
      at = base + end;
      if (index >= kept) continue;
      const row = this.rows++;
      this.tags[row] = tags.number(line.tag);
      this.versions[row] = line.version;
      this.counts[row] = line.count;
      this.offsets[row] = line.offset;
    }
    this.pos = at;
    return null;
  }

  // The first row whose block lies at `offset`, or -1.
  rowAt(offset: number): number {
    if (this.byOffset === null) {
      const order = Uint32Array.from({ length: this.rows }, (_, i) => i);
      this.byOffset = order.sort((a, b) => this.offsets[a] - this.offsets[b] || a - b);
    }
    const order = this.byOffset;
    let low = 0;
    let high = order.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (this.offsets[order[middle]] < offset) low = middle + 1;
      else high = middle;
    }
    return low < order.length && this.offsets[order[low]] === offset ? order[low] : -1;
  }
}
