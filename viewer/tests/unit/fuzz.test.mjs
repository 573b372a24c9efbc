// The model on random and mutated reports: it indexes, cuts and finds in
// any of them without an exception (a damaged one gives a stop line), in
// bounded time per megabyte. A seeded loop makes the runs repeatable.
import assert from "node:assert/strict";
import { test } from "node:test";
import { handReport, load } from "./load.mjs";

const { Indexer } = await load("model/indexer.ts");
const { Report } = await load("model/report.ts");
const { ChunkSource, chunkPass } = await load("model/source.ts");
const { FindRun } = await load("model/find.ts");

const kParts = [
  "<span>",
  "</span>",
  "</br>",
  "<b>",
  "</b>",
  "&amp;",
  "&#60;",
  "<",
  ">",
  "\r\n",
  ", ",
  "\xc3\xa9",
  "</div>\n",
  "<div><a name='a_40'></a><h3>0x40 DATA [1]</h3>\n",
  "x",
  "1.5",
];

// Indexes `bytes` in chunks, then walks every piece of every section and
// runs a find; returns the milliseconds taken.
function exercise(bytes, chunk) {
  const started = performance.now();
  const source = new ChunkSource();
  const index = new Indexer();
  for (let at = 0; at < bytes.length; at += chunk) {
    source.append(bytes.subarray(at, at + chunk));
    while (index.step((a, b) => source.read(a, b), source.size, false));
  }
  source.end();
  while (!index.done) index.step((a, b) => source.read(a, b), source.size, true);
  if (index.refused) return performance.now() - started;
  assert.ok(index.stop === null || index.stop.offset <= bytes.length);
  const report = new Report(source, index);
  for (let key = -1; key < index.sections; key++) {
    const section = report.section(key);
    let at = section.start;
    for (let piece = report.pieceAt(section, section.start); piece; piece = report.next(piece)) {
      assert.equal(piece.start, at);
      at = piece.end;
    }
  }
  const search = new FindRun(report, "a", false, chunkPass(source));
  while (!search.done) search.step();
  return performance.now() - started;
}

// A generator of numbers in [0, 1), from a seed.
function seeded(seed) {
  let state = seed;
  return () => (state = (state * 48271) % 2147483647) / 2147483647;
}

test("random bodies and mutations of a report", () => {
  const random = seeded(24);
  const pick = (count) => Math.floor(random() * count);
  for (let run = 0; run < 300; run++) {
    const bodies = Array.from({ length: 1 + pick(4) }, () =>
      Array.from({ length: pick(3000) }, () => kParts[pick(kParts.length)]).join(""),
    );
    const bytes = handReport(
      0x1000,
      bodies.map((body, i) => ({ tag: "DATA", offset: 0x40 * (i + 1), count: 1, body })),
    );
    for (let mutation = pick(9); mutation > 0; mutation--) bytes[pick(bytes.length)] = pick(256);
    exercise(new Uint8Array(bytes), 1 + pick(4096));
  }
});

test("time per megabyte stays bounded on hostile shapes", () => {
  const shapes = {
    "nested spans": "<span>".repeat(200000),
    "a run with no break": "x".repeat(8 << 20),
    "an attribute that never closes": `<a href='${"y".repeat(8 << 20)}`,
    "references back to back": "&amp;".repeat(1 << 20),
  };
  for (const [what, body] of Object.entries(shapes)) {
    const bytes = handReport(0x100, [{ tag: "DATA", offset: 0x40, count: 1, body }]);
    const ms = exercise(new Uint8Array(bytes), 1 << 20);
    assert.ok(ms / (bytes.length / (1 << 20)) < 400, `${what}: ${ms.toFixed(0)} ms for ${bytes.length} bytes`);
  }
});
