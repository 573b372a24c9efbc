// Where the elements of an array line lie in the report, found in the
// model's worker, which reads the report where it lies. A group line
// (form 4) "<b>label = {</b>w0 w1 }" and a primitive array (form 5)
// "<span>{e0, e1, }" split as line_elements.ts splits a value. A line read
// keeps checkpoints, where every kCheckpointElements-th element begins, so
// that a later lookup in it reads on from the nearest one before its
// target: any lookup in a part of a line read once reads a few KB. A
// lookup reads at most kCountBytes of a line that it has not counted yet,
// then says to ask again, so that a long line holds up no other request.
// A line can be warmed before any lookup: counted to its end, a step at a
// time, so that the first lookup in it reads from a checkpoint too.
import { ascii, bytesAt } from "./bytes";
import { ElementSplitter } from "./line_elements";
import { kFormElements, kFormWords } from "./map_form";

const kWordsValue = ascii("</b>");
const kElementsValue = ascii("<span>");
// The line's first bytes, where its value's mark is looked for.
const kHeadBytes = 4096;
// The bytes split at a time: the first part small (the target may be near
// the checkpoint), then larger.
const kFirstPartBytes = 16 << 10;
const kPartBytes = 1 << 20;
export const kCheckpointElements = 4096;
// The bytes a lookup counts at most, read at once: a read of the report's
// file costs much more than its bytes.
export const kCountBytes = 8 << 20;
// Told by a lookup that counted kCountBytes and has more to count.
export const kLater = "later";
// Lines whose checkpoints are kept, the one used longest ago dropped first.
const kLinesKept = 16;

// An array line of the report: its bytes [at, end) and its form.
export interface ArrayLine {
  readonly at: number;
  readonly end: number;
  readonly form: number;
}

// Element `index` of a line, its text the report's bytes [from, to).
export interface ElementSpan {
  readonly index: number;
  readonly from: number;
  readonly to: number;
}

interface Checkpoints {
  // Where the value begins (past its mark), -1 where the line has none.
  readonly valueAt: number;
  // Where element j * kCheckpointElements begins, for j from 0 on.
  readonly starts: number[];
  // True once the line is counted to its end: every checkpoint is kept.
  counted: boolean;
}

export class ElementScan {
  private readonly lines = new Map<number, Checkpoints>();
  private warming: ArrayLine | null = null;

  // `read(from, to)` gives the report's bytes [from, to), fewer at its end.
  constructor(private readonly read: (from: number, to: number) => Uint8Array) {}

  // Element `index` of the line; null where it has none such.
  spanOf(line: ArrayLine, index: number): ElementSpan | null | typeof kLater {
    if (index < 0) return null;
    const kept = this.checkpointsOf(line);
    const checkpoint = Math.floor(index / kCheckpointElements);
    if (!this.extend(line, kept, () => kept.starts.length > checkpoint)) return kLater;
    const from = Math.min(checkpoint, kept.starts.length - 1);
    return this.scan(line, kept, from, (at) => at === index);
  }

  // The element whose text, or the separator after it, holds report byte
  // `at`; null where none does (the line's label, its brackets).
  elementAt(line: ArrayLine, at: number): ElementSpan | null | typeof kLater {
    const kept = this.checkpointsOf(line);
    if (!this.extend(line, kept, () => kept.starts[kept.starts.length - 1] > at)) return kLater;
    // The last checkpoint at or before the byte.
    let checkpoint = -1;
    for (let high = kept.starts.length; high - checkpoint > 1;) {
      const middle = (checkpoint + high) >>> 1;
      if (kept.starts[middle] <= at) checkpoint = middle;
      else high = middle;
    }
    const separator = line.form === kFormWords ? 1 : 2;
    const span = this.scan(line, kept, checkpoint, (_, to) => to + separator > at);
    return span && span.from <= at ? span : null;
  }

  // Warms `line` in place of the line being warmed, unless it is that one.
  warm(line: ArrayLine): void {
    if (this.warming?.at !== line.at) this.warming = line;
  }

  get isWarming(): boolean {
    return this.warming !== null;
  }

  // Counts a step (kCountBytes at most) of the line being warmed; once it
  // is counted to its end, every checkpoint kept, it is warm and warming ends.
  warmStep(): void {
    if (!this.warming) return;
    const kept = this.checkpointsOf(this.warming);
    kept.counted ||= this.extend(this.warming, kept, () => false);
    if (kept.counted) this.warming = null;
  }

  private checkpointsOf(line: ArrayLine): Checkpoints {
    let found = this.lines.get(line.at);
    if (found) {
      this.lines.delete(line.at);
    } else {
      found = { valueAt: this.valueAt(line), starts: [], counted: false };
      if (this.lines.size === kLinesKept) this.lines.delete(this.lines.keys().next().value!);
    }
    this.lines.set(line.at, found);
    return found;
  }

  private valueAt(line: ArrayLine): number {
    const mark = line.form === kFormWords ? kWordsValue : line.form === kFormElements ? kElementsValue : null;
    if (!mark) return -1;
    const head = this.read(line.at, Math.min(line.end, line.at + kHeadBytes));
    const at = indexOf(head, mark);
    return at < 0 ? -1 : line.at + at + mark.length;
  }

  // Counts the line's elements on from its last checkpoint, noting the
  // checkpoints passed, until `far` says they reach far enough or the line
  // ends: true then, false where it stopped after kCountBytes.
  private extend(line: ArrayLine, kept: Checkpoints, far: () => boolean): boolean {
    const { starts } = kept;
    if (kept.valueAt < 0 || kept.counted || far()) return true;
    const last = starts.length - 1;
    const splitter = this.splitterAt(line, last);
    let index = Math.max(0, last) * kCheckpointElements;
    const start = last >= 0 ? starts[last] : kept.valueAt;
    // Told the checkpoints' elements alone.
    const tell = (from: number) => {
      if (index / kCheckpointElements === starts.length) starts.push(start + from);
      index += kCheckpointElements;
      splitter.skipping = far() ? Infinity : kCheckpointElements - 1;
      return splitter.skipping === Infinity;
    };
    return this.split(line, splitter, start, kCountBytes, tell);
  }

  // Splits the line from checkpoint `checkpoint` (its value's start where
  // there is none) until `wanted` says an element is the one.
  private scan(
    line: ArrayLine,
    kept: Checkpoints,
    checkpoint: number,
    wanted: (index: number, to: number) => boolean,
  ): ElementSpan | null {
    if (kept.valueAt < 0) return null;
    const start = checkpoint >= 0 ? kept.starts[checkpoint] : kept.valueAt;
    let index = Math.max(0, checkpoint) * kCheckpointElements;
    let found: ElementSpan | null = null;
    this.split(line, this.splitterAt(line, checkpoint), start, Infinity, (from, to) => {
      if (!found && wanted(index, start + to)) found = { index, from: start + from, to: start + to };
      index++;
      return found !== null;
    });
    return found;
  }

  // A splitter that reads the line from checkpoint `checkpoint`, or from
  // its value's start (whose first byte may be its "{") where it is -1.
  private splitterAt(line: ArrayLine, checkpoint: number): ElementSplitter {
    const splitter = new ElementSplitter(line.form === kFormWords);
    if (checkpoint >= 0) splitter.restart(0);
    return splitter;
  }

  // Feeds the line's bytes from `start` to `splitter` a part at a time,
  // positions counted from `start`, until `found` returns true or the line
  // (or the report, where it is cut short) ends: true then; false where
  // `limit` bytes were read first. A count reads the rest of its limit at once.
  private split(
    line: ArrayLine,
    splitter: ElementSplitter,
    start: number,
    limit: number,
    found: (from: number, to: number) => boolean,
  ): boolean {
    let done = false;
    const tell = (from: number, to: number) => {
      if (!done) done = found(from, to);
    };
    const most = limit === Infinity ? kPartBytes : limit;
    for (let at = start; at < line.end && !done && !splitter.done;) {
      if (at - start >= limit) return false;
      const size = Math.min(line.end - at, at === start ? kFirstPartBytes : most, start + limit - at);
      const part = this.read(at, at + size);
      splitter.push(part, tell);
      if (part.length < size) break;
      at += size;
    }
    if (!done) splitter.end(tell);
    return true;
  }
}

function indexOf(bytes: Uint8Array, pattern: Uint8Array): number {
  for (let at = bytes.indexOf(pattern[0]); at >= 0; at = bytes.indexOf(pattern[0], at + 1)) {
    if (bytesAt(bytes, at, pattern)) return at;
  }
  return -1;
}
