// One block's section on each side: its heading checked against its row,
// its close found, and two paired sections compared line by line. A
// section up to kWholeSection bytes is compared whole, its lines paired by
// label (the k-th line of a label with the k-th); a longer one as it
// streams, its lines paired in order and its array values element by
// element (values.ts).
import { ascii, bytesAt, Finder, kNewline } from "../model/bytes";
import { Heading, readHeading, Reader, scanHeading } from "../model/grammar";
import { kReadBytes, sameLength } from "./cursor";
import {
  breakAt,
  comparedText,
  hasLink,
  kBreak,
  kShownText,
  labelOf,
  lineKind,
  plainBytes,
  type Places,
  shownText,
} from "./lines";
import { kShownLines, type LineDifference, type Span } from "./protocol";
import { kLineReach, type Side, type Tags } from "./table";
import { compareValues } from "./values";

const kWholeSection = 4 << 20;
const kDivClose = ascii("</div>");
const kDivCloseLine = ascii("</div>\n");
const kDivCloseFinder = new Finder(kDivClose);

export interface SectionPlace {
  readonly start: number;
  readonly bodyStart: number;
}

// Reads the heading of row `row` where the side's next section begins;
// null (and the side's stop said) when it is not there.
export async function readSectionHeading(side: Side, row: number, tags: Tags): Promise<SectionPlace | null> {
  const cursor = side.cursor;
  const at = side.pos;
  if (!cursor.has(at, kLineReach)) await cursor.load(at, kLineReach);
  const fields: Heading = { offset: 0, tag: "", count: 0 };
  let heading: Heading | null = fields;
  let end = scanHeading(cursor.bytes, at - cursor.start, fields);
  if (end < 0) {
    const reader = new Reader(cursor.bytes, at - cursor.start);
    heading = readHeading(reader, side.encoding);
    end = reader.at;
  }
  if (
    heading === null ||
    heading.offset !== side.offsets[row] ||
    heading.count !== side.counts[row] ||
    heading.tag !== tags.names[side.tags[row]]
  ) {
    side.stop = `the section of entry ${row} does not begin with its heading`;
    return null;
  }
  return { start: at, bodyStart: cursor.start + end };
}

// Where the section's close ("</div>" and a newline) begins at or after
// `from`, the window kept from `keep` (or, for -1, only the bytes being
// looked at): -1 when it lies more than `reach` bytes on, -2 when the
// report ends first.
async function closeAt(side: Side, keep: number, from: number, reach: number): Promise<number> {
  const cursor = side.cursor;
  const first = keep < 0 ? from : keep;
  if (!cursor.has(from, 1)) await cursor.load(first, from - first + kReadBytes);
  let at = from;
  for (;;) {
    const bytes = cursor.bytes;
    const base = cursor.start;
    for (
      let newline = bytes.indexOf(kNewline, at - base);
      newline >= 0;
      newline = bytes.indexOf(kNewline, newline + 1)
    ) {
      if (newline - kDivClose.length >= from - base && bytesAt(bytes, newline - kDivClose.length, kDivClose))
        return base + newline - kDivClose.length;
    }
    at = cursor.end;
    if (at >= cursor.size) return -2;
    if (at - from >= reach) return -1;
    const kept = keep < 0 ? Math.max(from, at - kDivClose.length) : keep;
    await cursor.load(kept, at - kept + kReadBytes);
  }
}

// Passes over the section at the side's next place; its span, or null
// (and the side's stop said).
export async function skipSection(side: Side, row: number, tags: Tags): Promise<Span | null> {
  const place = await readSectionHeading(side, row, tags);
  if (place === null) return null;
  const close = await closeAt(side, -1, place.bodyStart, Infinity);
  return endSection(side, row, place, close);
}

function endSection(side: Side, row: number, place: SectionPlace, close: number): Span | null {
  if (close < 0) {
    side.stop = `the report ends inside the section of entry ${row}`;
    return null;
  }
  side.pos = close + kDivCloseLine.length;
  return { offset: place.start, length: side.pos - place.start };
}

// What two paired sections' lines differ in.
export interface LinesCompared {
  differing: number;
  lines: LineDifference[];
}

export class LineCompare {
  readonly sameEncoding: boolean;
  constructor(
    readonly left: Side,
    readonly right: Side,
    readonly leftPlaces: Places,
    readonly rightPlaces: Places,
    // Both sides number rows and blocks alike: equal bytes show the same.
    readonly sameNumbers: boolean,
  ) {
    this.sameEncoding = left.encoding === right.encoding;
  }

  // Compares the bodies of two paired sections; sets each side's pos past
  // its section. Null when a side stopped.
  async sections(
    leftRow: number,
    rightRow: number,
    leftPlace: SectionPlace,
    rightPlace: SectionPlace,
    found: LinesCompared,
  ): Promise<{ left: Span; right: Span } | null> {
    const { left, right } = this;
    if (await this.sameBodies(leftPlace.bodyStart, rightPlace.bodyStart)) {
      return {
        left: { offset: leftPlace.start, length: left.pos - leftPlace.start },
        right: { offset: rightPlace.start, length: right.pos - rightPlace.start },
      };
    }
    const leftClose = await closeAt(left, leftPlace.start, leftPlace.bodyStart, kWholeSection);
    const rightClose = await closeAt(right, rightPlace.start, rightPlace.bodyStart, kWholeSection);
    if (leftClose === -2 || rightClose === -2) {
      endSection(left, leftRow, leftPlace, leftClose);
      endSection(right, rightRow, rightPlace, rightClose);
      return null;
    }
    if (leftClose < 0 || rightClose < 0) {
      await this.streamed(leftRow, rightRow, leftPlace.bodyStart, rightPlace.bodyStart, found);
      if (left.stop !== null || right.stop !== null) return null;
    } else {
      await this.whole(leftPlace.bodyStart, leftClose, rightPlace.bodyStart, rightClose, found);
      endSection(left, leftRow, leftPlace, leftClose);
      endSection(right, rightRow, rightPlace, rightClose);
    }
    return {
      left: { offset: leftPlace.start, length: left.pos - leftPlace.start },
      right: { offset: rightPlace.start, length: right.pos - rightPlace.start },
    };
  }

  // True when the bodies from these offsets hold the same bytes up to the
  // left's close, which then show the same (in one encoding, references
  // numbered alike or none); both sides' pos then set past their close.
  // Read as they stream, a part at a time: the common case, fast.
  private async sameBodies(leftFrom: number, rightFrom: number): Promise<boolean> {
    if (!this.sameEncoding) return false;
    const l = this.left.cursor;
    const r = this.right.cursor;
    for (let a = leftFrom, b = rightFrom; ;) {
      if (!l.has(a, kLineReach)) await l.load(Math.max(leftFrom, a - kDivClose.length), kReadBytes);
      if (!r.has(b, kLineReach)) await r.load(Math.max(rightFrom, b - kDivClose.length), kReadBytes);
      const n = Math.min(l.end - a, r.end - b);
      if (n <= 0) return false;
      const lb = l.bytes;
      const la = a - l.start;
      const close = closeIn(lb, la, la + n);
      const end = close >= 0 ? close + kDivCloseLine.length : la + n;
      if (sameLength(lb, la, r.bytes, b - r.start, end - la) < end - la) return false;
      if (!this.sameNumbers && hasLink(lb, Math.max(0, la - kLinkReach), end)) return false;
      if (close >= 0) {
        this.left.pos = l.start + end;
        this.right.pos = b + (end - la);
        return true;
      }
      a += n;
      b += n;
    }
  }

  // Two whole bodies, both in the windows.
  private async whole(
    leftFrom: number,
    leftTo: number,
    rightFrom: number,
    rightTo: number,
    found: LinesCompared,
  ): Promise<void> {
    const l = this.left.cursor;
    const r = this.right.cursor;
    const lb = l.bytes;
    const rb = r.bytes;
    const lo = leftFrom - l.start;
    const ro = rightFrom - r.start;
    const length = leftTo - leftFrom;
    if (this.sameEncoding && length === rightTo - rightFrom) {
      let k = 0;
      while (k < length && lb[lo + k] === rb[ro + k]) k++;
      if (k === length && (this.sameNumbers || !hasLink(lb, lo, lo + length))) return;
    }
    const leftLines = linesOf(this.left, leftFrom, leftTo);
    const rightLines = linesOf(this.right, rightFrom, rightTo);
    // The k-th line of a label on the left with the k-th on the right.
    const byLabel = new Map<string, number[]>();
    rightLines.forEach((line, i) => {
      const list = byLabel.get(line.label);
      if (list) list.push(i);
      else byLabel.set(line.label, [i]);
    });
    const taken = new Map<string, number>();
    const paired = new Uint8Array(rightLines.length);
    for (const line of leftLines) {
      const k = taken.get(line.label) ?? 0;
      taken.set(line.label, k + 1);
      const other = byLabel.get(line.label)?.[k];
      if (other === undefined) this.lone(line, null, found);
      else {
        paired[other] = 1;
        await this.pair(line, rightLines[other], found);
      }
    }
    rightLines.forEach((line, i) => paired[i] || this.lone(null, line, found));
  }

  // Compares two paired lines in the windows (an array value as it streams).
  private async pair(
    left: LineAt,
    right: LineAt,
    found: LinesCompared,
  ): Promise<{ leftEnd: number; rightEnd: number }> {
    const l = this.left.cursor;
    const r = this.right.cursor;
    const lf = left.from - l.start;
    const rf = right.from - r.start;
    const unchanged = { leftEnd: left.to, rightEnd: right.to };
    if (!left.long && !right.long && this.sameEncoding && left.to - left.from === right.to - right.from) {
      const length = left.to - left.from;
      let k = 0;
      while (k < length && l.bytes[lf + k] === r.bytes[rf + k]) k++;
      if (k === length && (this.sameNumbers || !hasLink(l.bytes, lf, lf + length))) return unchanged;
    }
    const leftKind = lineKind(l.bytes, lf, left.long ? lf + 64 : left.to - l.start);
    const rightKind = lineKind(r.bytes, rf, right.long ? rf + 64 : right.to - r.start);
    if (leftKind.kind === "field" || leftKind.kind !== rightKind.kind) {
      const lt = left.to - l.start;
      const rt = right.to - r.start;
      // Plain lines without links that differ in bytes show differently.
      const plain =
        this.sameEncoding &&
        plainBytes(l.bytes, lf, lt, this.left.encoding) &&
        plainBytes(r.bytes, rf, rt, this.right.encoding) &&
        !hasLink(l.bytes, lf, lt) &&
        !hasLink(r.bytes, rf, rt);
      const same =
        !plain &&
        !left.long &&
        !right.long &&
        comparedText(l.bytes, lf, lt, this.left.encoding, this.leftPlaces) ===
          comparedText(r.bytes, rf, rt, this.right.encoding, this.rightPlaces);
      if (!same) this.lone(left, right, found);
      return unchanged;
    }
    const shown = found.lines.length < kShownLines;
    const difference = shown ? this.difference(left, right) : null;
    const compared = await compareValues(
      { cursor: l, encoding: this.left.encoding, at: l.start + leftKind.elements },
      { cursor: r, encoding: this.right.encoding, at: r.start + rightKind.elements },
      leftKind.kind === "group",
      shown,
    );
    if (compared.differing > 0) {
      found.differing += compared.differing;
      if (difference) {
        difference.elements = compared.elements;
        difference.elementsDiffering = compared.differing;
        // A long line's end is known once its value is read.
        const through = async (side: Side, line: LineAt, end: number) =>
          line.long ? { offset: line.from, length: (await lineEndAfter(side, end)) - kBreak.length - line.from } : null;
        difference.left = (await through(this.left, left, compared.leftEnd)) ?? difference.left;
        difference.right = (await through(this.right, right, compared.rightEnd)) ?? difference.right;
        found.lines.push(difference);
      }
    }
    return { leftEnd: compared.leftEnd, rightEnd: compared.rightEnd };
  }

  // A line on one side only, or two that differ as wholes.
  private lone(left: LineAt | null, right: LineAt | null, found: LinesCompared): void {
    found.differing++;
    if (found.lines.length < kShownLines) found.lines.push(this.difference(left, right));
  }

  // A difference to list: its texts and label read from the windows.
  private difference(left: LineAt | null, right: LineAt | null): MutableLine {
    const text = (side: Side, line: LineAt | null) => {
      if (!line) return "";
      const from = line.from - side.cursor.start;
      const to = line.long ? Math.min(side.cursor.bytes.length, from + 4 * kShownText) : line.to - side.cursor.start;
      return shownText(side.cursor.bytes, from, to, side.encoding);
    };
    const line = (left ?? right)!;
    const side = left ? this.left : this.right;
    const from = line.from - side.cursor.start;
    const label =
      line.label ??
      labelOf(side.cursor.bytes, from, Math.min(side.cursor.bytes.length, from + kLineReach), side.encoding);
    return {
      label,
      record: (left ?? right)!.record,
      left: left ? { offset: left.from, length: left.to - left.from } : null,
      right: right ? { offset: right.from, length: right.to - right.from } : null,
      leftText: text(this.left, left),
      rightText: text(this.right, right),
      elements: [],
      elementsDiffering: 0,
    };
  }

  // Two long bodies as they stream: lines paired in order.
  private async streamed(
    leftRow: number,
    rightRow: number,
    leftAt: number,
    rightAt: number,
    found: LinesCompared,
  ): Promise<void> {
    const { left, right } = this;
    let record = 0;
    for (;;) {
      const l = await nextLine(left, leftAt, record);
      const r = await nextLine(right, rightAt, record);
      if (l === "end" || r === "end") {
        if (l === "end") left.stop = `the report ends inside the section of entry ${leftRow}`;
        if (r === "end") right.stop = `the report ends inside the section of entry ${rightRow}`;
        return;
      }
      if (l === null || r === null) {
        // One side's section ended: the other's lines are its own.
        if (l === null) left.pos = leftAt + kDivCloseLine.length;
        else await this.rest(left, leftRow, leftAt, record, found, true);
        if (r === null) right.pos = rightAt + kDivCloseLine.length;
        else await this.rest(right, rightRow, rightAt, record, found, false);
        return;
      }
      const ends = await this.pair(l, r, found);
      leftAt = await lineEndAfter(left, ends.leftEnd);
      rightAt = await lineEndAfter(right, ends.rightEnd);
      if (l.to === l.from && !l.long) record++;
    }
  }

  // The lines of one side's section after the other's ended.
  private async rest(side: Side, row: number, at: number, record: number, found: LinesCompared, isLeft: boolean) {
    for (;;) {
      const line = await nextLine(side, at, record);
      if (line === null) {
        side.pos = at + kDivCloseLine.length;
        return;
      }
      if (line === "end") {
        side.stop = `the report ends inside the section of entry ${row}`;
        return;
      }
      if (isLeft) this.lone(line, null, found);
      else this.lone(null, line, found);
      at = await lineEndAfter(side, line.long ? line.from : line.to);
      if (line.to === line.from && !line.long) record++;
    }
  }
}

// A line's bytes [from, to) (to unknown and equal to from when `long`).
interface LineAt {
  readonly from: number;
  readonly to: number;
  readonly record: number;
  // Null where it is read only when the line differs.
  readonly label: string | null;
  readonly long: boolean;
}

type MutableLine = { -readonly [K in keyof LineDifference]: LineDifference[K] };

// The bytes a link's start "<a href='#" takes, less one: looked back on
// where a part begins.
const kLinkReach = 9;

// Where a section's close ("</div>" and its newline) that ends before `to`
// begins in bytes [from, to); -1 when none does.
function closeIn(bytes: Uint8Array, from: number, to: number): number {
  for (
    let newline = bytes.indexOf(kNewline, from);
    newline >= 0 && newline < to;
    newline = bytes.indexOf(kNewline, newline + 1)
  ) {
    // The close may begin before `from`, in the bytes kept from the part before.
    if (bytesAt(bytes, newline - kDivClose.length, kDivClose)) return newline - kDivClose.length;
  }
  return -1;
}

// The lines of a body in the window, each with its label and record.
function linesOf(side: Side, from: number, to: number): (LineAt & { readonly label: string })[] {
  const cursor = side.cursor;
  const bytes = cursor.bytes;
  const base = cursor.start;
  const lines: (LineAt & { readonly label: string })[] = [];
  let record = 0;
  for (let at = from - base; at < to - base;) {
    let end = breakAt(bytes, at, to - base);
    if (end < 0) end = to - base;
    if (end === at) record++;
    else
      lines.push({
        from: base + at,
        to: base + end,
        record,
        label: labelOf(bytes, at, end, side.encoding),
        long: false,
      });
    at = end + kBreak.length;
  }
  return lines;
}

// The line at `at` of a streamed section (`long` when its break lies past
// kWholeSection bytes: an array value, read as it streams), null at the
// section's close, "end" where the report ends first.
async function nextLine(side: Side, at: number, record: number): Promise<LineAt | null | "end"> {
  const cursor = side.cursor;
  if (!cursor.has(at, kLineReach)) await cursor.load(at, kReadBytes);
  if (bytesAt(cursor.bytes, at - cursor.start, kDivCloseLine)) return null;
  const line = (to: number, long: boolean): LineAt => {
    return { from: at, to, record, label: null, long };
  };
  for (let reach = kLineReach; ; reach *= 2) {
    if (!cursor.has(at, reach)) await cursor.load(at, reach);
    const bytes = cursor.bytes;
    const from = at - cursor.start;
    const limit = Math.min(bytes.length, from + reach);
    const end = breakAt(bytes, from, limit);
    // A line holds no "</div>": one cut short ends at its section's close.
    const close = kDivCloseFinder.next(bytes, from, end >= 0 ? end + kBreak.length : limit);
    if (close >= 0 && (end < 0 || close < end)) return line(cursor.start + close, false);
    if (end >= 0) return line(cursor.start + end, false);
    if (cursor.end >= cursor.size && limit === bytes.length) return "end";
    if (reach >= kWholeSection && lineKind(bytes, from, from + 64).kind !== "field") return line(at, true);
  }
}

// Where the line after a value ending at `end` begins: past its "</br>".
async function lineEndAfter(side: Side, end: number): Promise<number> {
  const cursor = side.cursor;
  if (!cursor.has(end, kLineReach)) await cursor.load(end, kLineReach);
  if (bytesAt(cursor.bytes, end - cursor.start, kDivClose)) return end;
  const at = breakAt(cursor.bytes, end - cursor.start, Math.min(cursor.bytes.length, end - cursor.start + kLineReach));
  return at < 0 ? end : cursor.start + at + kBreak.length;
}
