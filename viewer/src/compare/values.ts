// Two array values compared element by element by index, read through
// each side's window as they stream, so that a value of any length takes
// bounded memory: elements past the shorter side differ.
import { Encoding, textOfBytes } from "../model/decode";
import { ElementSplitter } from "../model/line_elements";
import { Cursor, sameLength } from "./cursor";
import { kShownText, plainBytes } from "./lines";
import { kShownElements, type ElementDifference } from "./protocol";

// The bytes split at a time.
const kPart = 256 << 10;
// A run of equal bytes at least this long between two elements is split
// on the left alone, its elements counted as equal pairs.
const kSkipLeast = 1024;

class ValueStream {
  private readonly splitter: ElementSplitter;
  // The elements split and not yet compared, as [from, to) pairs in
  // queue[head, tail).
  private queue = new Float64Array(1024);
  private head = 0;
  private tail = 0;
  private readonly found = (from: number, to: number) => {
    if (this.tail + 2 > this.queue.length) {
      const larger = new Float64Array(this.queue.length * 2);
      larger.set(this.queue.subarray(0, this.tail));
      this.queue = larger;
    }
    this.queue[this.tail++] = this.start + from;
    this.queue[this.tail++] = this.start + to;
  };
  private at: number;
  done = false;
  end = -1;

  constructor(
    readonly cursor: Cursor,
    readonly encoding: Encoding,
    private readonly start: number,
    group: boolean,
  ) {
    this.splitter = new ElementSplitter(group);
    this.at = start;
  }

  get pending(): number {
    return (this.tail - this.head) >> 1;
  }
  from(): number {
    return this.queue[this.head];
  }
  to(): number {
    return this.queue[this.head + 1];
  }
  shift(): void {
    this.head += 2;
    if (this.head === this.tail) this.head = this.tail = 0;
  }

  async feed(): Promise<void> {
    const cursor = this.cursor;
    const found = this.found;
    if (this.at >= cursor.end) {
      if (this.at >= cursor.size) {
        this.splitter.end(found);
        this.done = true;
        this.end = cursor.size;
        return;
      }
      const keep = this.pending > 0 ? this.from() : this.at;
      await cursor.load(keep, this.at - keep + kPart);
    }
    const stop = Math.min(cursor.end, this.at + kPart);
    this.splitter.push(cursor.bytes.subarray(this.at - cursor.start, stop - cursor.start), found);
    this.at = stop;
    if (this.splitter.done) {
      this.done = true;
      this.end = this.start + this.splitter.valueEnd;
    }
  }

  // Splits again from `at`, between two elements, dropping what was split past it.
  restartAt(at: number): void {
    this.head = this.tail = 0;
    this.at = at;
    this.splitter.restart(at - this.start);
  }

  // Splits the `length` bytes at hand from where it stands; the elements
  // that end in them are counted, not kept.
  countThrough(length: number): number {
    let count = 0;
    const cursor = this.cursor;
    this.splitter.push(cursor.bytes.subarray(this.at - cursor.start, this.at + length - cursor.start), () => count++);
    this.at += length;
    this.noteDone();
    return count;
  }

  // Takes the state `other` reached, over the same bytes.
  follow(other: ValueStream, at: number): void {
    this.splitter.copy(other.splitter, at - this.start - (other.at - other.start));
    this.at = at;
    this.noteDone();
  }

  private noteDone(): void {
    if (this.splitter.done) {
      this.done = true;
      this.end = this.start + this.splitter.valueEnd;
    }
  }

  text(from: number, to: number): string {
    const base = this.cursor.start;
    const text = textOfBytes(this.cursor.bytes, from - base, Math.min(to, from + 4 * kShownText) - base, this.encoding);
    return text.length > kShownText || to - from > 4 * kShownText ? `${text.slice(0, kShownText)}…` : text;
  }
}

export interface ValuesCompared {
  // Where each value ends, past its closing "}".
  readonly leftEnd: number;
  readonly rightEnd: number;
  readonly differing: number;
  readonly elements: ElementDifference[];
}

function sameBytes(a: Cursor, aFrom: number, b: Cursor, bFrom: number, length: number): boolean {
  const x = a.bytes;
  const y = b.bytes;
  const i = aFrom - a.start;
  const j = bFrom - b.start;
  for (let k = 0; k < length; k++) if (x[i + k] !== y[j + k]) return false;
  return true;
}

// Compares the values whose elements begin at `leftAt` and `rightAt`.
export async function compareValues(
  left: { cursor: Cursor; encoding: Encoding; at: number },
  right: { cursor: Cursor; encoding: Encoding; at: number },
  group: boolean,
  // False when the line will not be listed: its elements are only counted.
  shown: boolean,
): Promise<ValuesCompared> {
  const l = new ValueStream(left.cursor, left.encoding, left.at, group);
  const r = new ValueStream(right.cursor, right.encoding, right.at, group);
  const sameEncoding = left.encoding === right.encoding;
  const elements: ElementDifference[] = [];
  let differing = 0;
  let index = 0;
  // Where the last pair compared ends on each side, -1 when unknown.
  let lastLeft = -1;
  let lastRight = -1;
  // A differing pair: the spans [from, to) of each side, from -1 where it has none.
  const differ = (lf: number, lt: number, rf: number, rt: number) => {
    differing++;
    if (!shown || elements.length >= kShownElements) return;
    const span = (from: number, to: number) => (from >= 0 ? { offset: from, length: to - from } : null);
    const text = (side: ValueStream, from: number, to: number) => (from >= 0 ? side.text(from, to) : "");
    elements.push({
      index,
      left: span(lf, lt),
      right: span(rf, rt),
      leftText: text(l, lf, lt),
      rightText: text(r, rf, rt),
    });
  };
  for (;;) {
    while (l.pending > 0 && r.pending > 0) {
      const lf = l.from();
      const lt = l.to();
      const rf = r.from();
      const rt = r.to();
      if (!(sameEncoding && lt - lf === rt - rf && sameBytes(l.cursor, lf, r.cursor, rf, lt - lf))) {
        // Plain bytes that differ show differently; others are decoded.
        const plain =
          sameEncoding &&
          plainBytes(l.cursor.bytes, lf - l.cursor.start, lt - l.cursor.start, l.encoding) &&
          plainBytes(r.cursor.bytes, rf - r.cursor.start, rt - r.cursor.start, r.encoding);
        if (plain || l.text(lf, lt) !== r.text(rf, rt)) differ(lf, lt, rf, rt);
      }
      l.shift();
      r.shift();
      index++;
      lastLeft = lt;
      lastRight = rt;
    }
    // Past the shorter value: each element left differs.
    for (const [side, other] of [
      [l, r],
      [r, l],
    ] as const) {
      while (other.done && other.pending === 0 && side.pending > 0) {
        if (side === l) differ(side.from(), side.to(), -1, -1);
        else differ(-1, -1, side.from(), side.to());
        side.shift();
        index++;
      }
    }
    if (l.done && r.done && l.pending === 0 && r.pending === 0) break;
    if (l.pending === 0 && r.pending === 0 && !l.done && !r.done && lastLeft >= 0) {
      const separator = group ? 1 : 2;
      const count = await skipEqual(l, r, lastLeft + separator, lastRight + separator);
      lastLeft = -1;
      if (count >= 0) {
        index += count;
        continue;
      }
    }
    const next = !l.done && (r.done || l.pending <= r.pending) ? l : r;
    await next.feed();
  }
  return { leftEnd: l.end, rightEnd: r.end, differing, elements };
}

// Where both sides stand between elements at `leftAt` and `rightAt` before
// a run of equal bytes: splits the run on the left, follows on the right,
// and returns the elements it held; -1 (nothing done) for a short run.
async function skipEqual(l: ValueStream, r: ValueStream, leftAt: number, rightAt: number): Promise<number> {
  if (!l.cursor.has(leftAt, kSkipLeast)) await l.cursor.load(leftAt, kPart);
  if (!r.cursor.has(rightAt, kSkipLeast)) await r.cursor.load(rightAt, kPart);
  const length = Math.min(l.cursor.end - leftAt, r.cursor.end - rightAt);
  const run = sameLength(l.cursor.bytes, leftAt - l.cursor.start, r.cursor.bytes, rightAt - r.cursor.start, length);
  if (run < kSkipLeast) return -1;
  l.restartAt(leftAt);
  const count = l.countThrough(run);
  r.follow(l, rightAt + run);
  return count;
}
