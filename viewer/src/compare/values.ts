// Two array values compared element by element by index, read through
// each side's window as they stream, so that a value of any length takes
// bounded memory: elements past the shorter side differ.
import { Encoding, textOfBytes } from "../model/decode";
import { ElementSplitter } from "../model/line_elements";
import { Cursor } from "./cursor";
import { kShownText } from "./lines";
import { kShownElements, type ElementDifference } from "./protocol";

// The bytes split at a time.
const kPart = 256 << 10;

class ValueStream {
  private readonly splitter: ElementSplitter;
  // The elements split and not yet compared, as [from, to) pairs.
  private queue: number[] = [];
  private head = 0;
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
    return (this.queue.length - this.head) >> 1;
  }
  from(): number {
    return this.queue[this.head];
  }
  to(): number {
    return this.queue[this.head + 1];
  }
  shift(): void {
    this.head += 2;
    if (this.head === this.queue.length) {
      this.queue = [];
      this.head = 0;
    }
  }

  async feed(): Promise<void> {
    const cursor = this.cursor;
    const found = (from: number, to: number) => void this.queue.push(this.start + from, this.start + to);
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
): Promise<ValuesCompared> {
  const l = new ValueStream(left.cursor, left.encoding, left.at, group);
  const r = new ValueStream(right.cursor, right.encoding, right.at, group);
  const sameEncoding = left.encoding === right.encoding;
  const elements: ElementDifference[] = [];
  let differing = 0;
  let index = 0;
  const differ = (
    leftText: string,
    rightText: string,
    leftSpan: [number, number] | null,
    rightSpan: [number, number] | null,
  ) => {
    differing++;
    if (elements.length < kShownElements) {
      const span = (s: [number, number] | null) => (s ? { offset: s[0], length: s[1] - s[0] } : null);
      elements.push({ index, left: span(leftSpan), right: span(rightSpan), leftText, rightText });
    }
  };
  for (;;) {
    while (l.pending > 0 && r.pending > 0) {
      const lf = l.from();
      const lt = l.to();
      const rf = r.from();
      const rt = r.to();
      const equal =
        (sameEncoding && lt - lf === rt - rf && sameBytes(l.cursor, lf, r.cursor, rf, lt - lf)) ||
        l.text(lf, lt) === r.text(rf, rt);
      if (!equal) differ(l.text(lf, lt), r.text(rf, rt), [lf, lt], [rf, rt]);
      l.shift();
      r.shift();
      index++;
    }
    // Past the shorter value: each element left differs.
    for (const [side, other] of [
      [l, r],
      [r, l],
    ] as const) {
      while (other.done && other.pending === 0 && side.pending > 0) {
        const span: [number, number] = [side.from(), side.to()];
        const text = side.text(span[0], span[1]);
        if (side === l) differ(text, "", span, null);
        else differ("", text, null, span);
        side.shift();
        index++;
      }
    }
    if (l.done && r.done && l.pending === 0 && r.pending === 0) break;
    const next = !l.done && (r.done || l.pending <= r.pending) ? l : r;
    await next.feed();
  }
  return { leftEnd: l.end, rightEnd: r.end, differing, elements };
}
