// The elements of array lines found among the report's bytes, as the
// model's worker finds them: by index and by a byte of their text, on lines
// written as the tool writes them (raw bytes and character references
// among them), from a line's start and from its checkpoints.
import assert from "node:assert/strict";
import { test } from "node:test";
import { load } from "./load.mjs";

const { ElementScan, kCheckpointElements, kCountBytes, kLater } = await load("model/element_scan.ts");

// A report of `prefix` then `line`, read as the worker reads it; its reads counted.
function reportOf(line, prefix = "<div>x</div>\n") {
  const bytes = Buffer.from(prefix + line, "latin1");
  const reads = [];
  const scan = new ElementScan((from, to) => {
    reads.push([from, to]);
    return bytes.subarray(from, to);
  });
  return { scan, reads, line: { at: prefix.length, end: bytes.length, form: 0 }, bytes };
}

// Each line, its form, and its elements' spans [from, to) counted from the line's first byte, by hand.
const kLines = [
  [
    "<b>d1 = {</b>ffffffff 0 1a }</br>",
    4,
    [
      [13, 21],
      [22, 23],
      [24, 26],
    ],
  ],
  [
    "<span>{0, 1, -7, }</span></br>",
    5,
    [
      [7, 8],
      [10, 11],
      [13, 15],
    ],
  ],
  // U8__ bytes as they are: a comma, a blank, a NUL, references, a brace, brackets.
  [
    "<span>{,,  , \0, &lt;, &amp;, }, (, [, x, }</span></br>",
    5,
    [
      [7, 8],
      [10, 11],
      [13, 14],
      [16, 20],
      [22, 27],
      [29, 30],
      [32, 33],
      [35, 36],
      [38, 39],
    ],
  ],
  [
    "<span>{(0, 0, 0), (1.5, -2, 0.333333), }</span></br>",
    5,
    [
      [7, 16],
      [18, 37],
    ],
  ],
  [
    "<span>{[(-1, -1, 0) - (1, 1, 2), 1.5], [(0, 0), 0], }</span></br>",
    5,
    [
      [7, 37],
      [39, 50],
    ],
  ],
  ["<span>{}</span></br>", 5, []],
  // The report ends inside the line: its last element ends there.
  [
    "<span>{10, 20, 3",
    5,
    [
      [7, 9],
      [11, 13],
      [15, 16],
    ],
  ],
];

test("each element of a line, by its index and by each byte of its text and of the separator after it", () => {
  for (const [text, form, spans] of kLines) {
    const { scan, line } = reportOf(text);
    line.form = form;
    const at = line.at;
    const expected = spans.map(([from, to], index) => ({ index, from: at + from, to: at + to }));
    for (const [index, span] of expected.entries()) {
      assert.deepEqual(scan.spanOf(line, index), span, `${text} [${index}]`);
    }
    assert.equal(scan.spanOf(line, spans.length), null, `${text} past its last`);
    const separator = form === 4 ? 1 : 2;
    for (let byte = line.at; byte < line.end; byte++) {
      const holder = expected.find(({ from, to }) => from <= byte && byte < to + separator) ?? null;
      assert.deepEqual(scan.elementAt(line, byte), holder, `${text} at ${byte - at}`);
    }
  }
});

test("a line of no array form has no elements", () => {
  const { scan, line } = reportOf("<b>Flags = </b>0</br>");
  line.form = 1;
  assert.equal(scan.spanOf(line, 0), null);
  assert.equal(scan.elementAt(line, line.at + 15), null);
});

// A U8__ line of `count` bytes, each element's text and where it begins.
// Where a checkpoint falls the byte is a "{", as the value's first is.
function u8Line(count) {
  const texts = [];
  for (let i = 0; i < count; i++) {
    const byte = i % kCheckpointElements === 0 ? 0x7b : (i * 2654435761) >>> 24;
    texts.push(byte === 0x26 ? "&amp;" : byte === 0x3c ? "&lt;" : byte === 0x3e ? "&gt;" : String.fromCharCode(byte));
  }
  let text = "<span>{";
  const starts = texts.map((element) => {
    const start = text.length;
    text += `${element}, `;
    return start;
  });
  return { text: `${text}}</span></br>`, texts, starts };
}

test("lookups from checkpoints agree with lookups from the line's start, and read near their target", () => {
  const count = 5 * kCheckpointElements + 123;
  const { text, texts, starts } = u8Line(count);
  const spanAt = (index, at) => ({ index, from: at + starts[index], to: at + starts[index] + texts[index].length });
  const wanted = [count - 1, 0, 3 * kCheckpointElements, 3 * kCheckpointElements - 1, 2 * kCheckpointElements + 7];
  const { scan, line, reads } = reportOf(text);
  line.form = 5;
  // The last element first: the whole line is read, its checkpoints kept.
  for (const index of wanted) assert.deepEqual(scan.spanOf(line, index), spanAt(index, line.at), `[${index}]`);
  reads.length = 0;
  for (const index of wanted) {
    const { from, to } = spanAt(index, line.at);
    for (const byte of [from, to - 1]) {
      const fresh = reportOf(text);
      fresh.line.form = 5;
      assert.deepEqual(scan.elementAt(line, byte), fresh.scan.elementAt(fresh.line, byte), `at ${byte}`);
      assert.deepEqual(scan.elementAt(line, byte), spanAt(index, line.at), `at ${byte}`);
    }
  }
  // Read from a checkpoint, each lookup reads one small part: the line's
  // elements from its start would be read in growing parts.
  for (const [from, to] of reads) assert.ok(to - from <= 16 * 1024, `a read of ${to - from} bytes`);
});

test("checkpoints of many lines: each line's lookups stay right as older lines' are dropped", () => {
  const count = 2 * kCheckpointElements + 5;
  const { text, texts, starts } = u8Line(count);
  const lines = 40;
  const prefix = "<div>x</div>\n";
  const bytes = Buffer.from(prefix + text.repeat(lines), "latin1");
  const scan = new ElementScan((from, to) => bytes.subarray(from, to));
  const lineOf = (n) => ({ at: prefix.length + n * text.length, end: prefix.length + (n + 1) * text.length, form: 5 });
  for (let round = 0; round < 2; round++) {
    for (let n = 0; n < lines; n++) {
      const line = lineOf(n);
      const index = (n * 997 + round * 4099) % count;
      const expected = { index, from: line.at + starts[index], to: line.at + starts[index] + texts[index].length };
      assert.deepEqual(scan.spanOf(line, index), expected, `line ${n} [${index}]`);
      assert.deepEqual(scan.elementAt(line, expected.to - 1), expected, `line ${n} at ${expected.to - 1}`);
    }
  }
});

test("a lookup far into a long line counts a step of it at a time, asked again until it is found", () => {
  const count = Math.ceil((2.5 * kCountBytes) / 3);
  const { text, texts, starts } = u8Line(count);
  const { scan, line, reads } = reportOf(text);
  line.form = 5;
  for (const [index, lookup] of [
    [count - 1, () => scan.spanOf(line, count - 1)],
    [count - 2, () => scan.elementAt(line, line.at + starts[count - 2])],
  ]) {
    let asks = 0;
    let span = kLater;
    for (; span === kLater && asks < 10; asks++) {
      reads.length = 0;
      span = lookup();
      const read = reads.reduce((sum, [from, to]) => sum + to - from, 0);
      assert.ok(read <= kCountBytes + 4096, `an ask read ${read} bytes`);
    }
    assert.deepEqual(span, { index, from: line.at + starts[index], to: line.at + starts[index] + texts[index].length });
    // The first lookup counts the line in steps; the second finds its checkpoints counted.
    assert.equal(asks, index === count - 1 ? 3 : 1, `asks for [${index}]`);
  }
});

test("a warmed line is counted a step at a time, interrupted by lookups and by another line, then read from checkpoints", () => {
  const count = Math.ceil((2.5 * kCountBytes) / 3);
  const { text, texts, starts } = u8Line(count);
  const prefix = "<div>x</div>\n";
  const bytes = Buffer.from(prefix + text + text, "latin1");
  const reads = [];
  const scan = new ElementScan((from, to) => {
    reads.push([from, to]);
    return bytes.subarray(from, to);
  });
  const [first, second] = [0, 1].map((n) => ({
    at: prefix.length + n * text.length,
    end: prefix.length + (n + 1) * text.length,
    form: 5,
  }));
  const spanAt = (line, index) => ({
    index,
    from: line.at + starts[index],
    to: line.at + starts[index] + texts[index].length,
  });
  // Bytes read since the last call, each read checked to lie in `line`.
  const readIn = (line) => {
    const read = reads.reduce((sum, [from, to]) => {
      assert.ok(from >= line.at && to <= line.end, `a read [${from}, ${to}) outside [${line.at}, ${line.end})`);
      return sum + to - from;
    }, 0);
    reads.length = 0;
    return read;
  };

  scan.warm(first);
  scan.warmStep();
  assert.ok(scan.isWarming);
  const warmed = readIn(first);
  assert.ok(warmed >= kCountBytes && warmed <= kCountBytes + 4096, `a step read ${warmed} bytes`);
  // A lookup inside what is counted reads a few KB; one past it counts on
  // from there, not from the line's start.
  const near = Math.floor(kCountBytes / 3 / 2);
  assert.deepEqual(scan.spanOf(first, near), spanAt(first, near));
  assert.ok(readIn(first) <= 16 * 1024);
  let asks = 1;
  for (; asks < 10 && scan.spanOf(first, count - 1) === kLater; asks++) assert.ok(readIn(first) <= kCountBytes + 4096);
  assert.equal(asks, 2, "asks for the last element of a line a step warm");
  assert.deepEqual(scan.spanOf(first, count - 1), spanAt(first, count - 1));
  readIn(first);

  // Another line replaces the first; asking for it again while it warms changes nothing.
  scan.warm(second);
  scan.warmStep();
  scan.warm(second);
  let steps = 1;
  for (; steps < 10 && scan.isWarming; steps++) scan.warmStep();
  assert.equal(steps, 3, "steps to warm the second line");
  // Each step reads on from the last checkpoint: the line once, and the elements after a checkpoint again.
  const total = readIn(second);
  assert.ok(total <= text.length + 3 * 16 * 1024, `warming read ${total} of ${text.length}`);
  // Warm, its deepest lookups read from a checkpoint.
  for (const index of [count - 1, count - kCheckpointElements - 1, 2]) {
    assert.deepEqual(scan.spanOf(second, index), spanAt(second, index), `[${index}]`);
    const { from } = spanAt(second, index);
    assert.deepEqual(scan.elementAt(second, from), spanAt(second, index), `at ${from}`);
    assert.ok(readIn(second) <= 32 * 1024, `lookups of [${index}] read too much`);
  }
  // Asked again for a line counted to its end, warming reads nothing.
  scan.warm(second);
  scan.warmStep();
  assert.equal(scan.isWarming, false);
  assert.equal(readIn(second), 0);
  // The first line, whose lookups counted it, warms with what is left: its last few elements.
  scan.warm(first);
  scan.warmStep();
  assert.equal(scan.isWarming, false);
  assert.ok(readIn(first) <= 16 * 1024);
});
