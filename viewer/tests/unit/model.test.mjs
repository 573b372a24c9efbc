// The DOM-free model under Node: the encoding guess, the text the parser
// makes, the streaming index and its stop lines, the pieces, find and its
// context, and the bounded checkpoints.
import assert from "node:assert/strict";
import { test } from "node:test";
import { handReport, load } from "./load.mjs";

const decode = await load("model/decode.ts");
const { Indexer } = await load("model/indexer.ts");
const { Report } = await load("model/report.ts");
const { ChunkSource, chunkPass } = await load("model/source.ts");
const { Checkpoints } = await load("model/checkpoints.ts");
const find = await load("model/find.ts");

// Indexes `bytes` arriving in chunks of `chunk` bytes; returns the report.
function indexed(bytes, chunk = bytes.length) {
  const source = new ChunkSource();
  const index = new Indexer();
  for (let at = 0; at < bytes.length; at += chunk) {
    source.append(new Uint8Array(bytes.subarray(at, at + chunk)));
    while (index.step((a, b) => source.read(a, b), source.size, false));
  }
  source.end();
  for (let steps = 0; !index.done && steps < 1e6; steps++) index.step((a, b) => source.read(a, b), source.size, true);
  return new Report(source, index);
}

const kBlocks = [
  { tag: "CHAR", offset: 0x40, count: 3, body: "<span>'abc'</span></br>" },
  { tag: "U8__", offset: 0x80, count: 2, body: "<span>{1, 2}</span></br>" },
  { tag: "VEC3", offset: 0x10000000, count: 1, body: "<b>X = </b>1</br>" },
];

test("the encoding: UTF-8 only when the first bytes are well-formed UTF-8 beyond ASCII", () => {
  const head = (bytes, pad = 0) => Uint8Array.from([...Array(pad).fill(0x61), ...bytes]);
  const cases = [
    ["ASCII", head([0x41]), true, "windows-1252"],
    ["UTF-8", head([0xc3, 0xa9]), true, "utf-8"],
    ["broken", head([0xc3, 0x41]), true, "windows-1252"],
    // Cut by the end of the file: broken, so windows-1252.
    ["cut by the file's end", head([0xc3, 0xa9, 0xe2, 0x82]), true, "windows-1252"],
    // Cut by the end of the bytes looked at, the file going on: neither way.
    ["cut by the window", head([0xc3, 0xa9, 0xe2, 0x82], 256 * 1024 - 4), false, "utf-8"],
  ];
  for (const [what, bytes, whole, expected] of cases) assert.equal(decode.sniffEncoding(bytes, whole), expected, what);
});

test("text as the parser leaves it: line breaks, NULs and references", () => {
  const cases = [
    ["a\r\nb\rc", "a\nb\nc"],
    ["a\0b", "ab"],
    ["&amp;&lt;&gt;", "&<>"],
    ["&#60;&#x41;&#X42;", "<AB"],
    ["&#0;&#xd800;&#x110000;", "\ufffd\ufffd\ufffd"],
    ["&#128;&#x9f;", "\u20ac\u0178"],
    ["&#9999999999;", "\ufffd"],
    ["&copy;", "&copy;"],
  ];
  for (const [raw, expected] of cases) assert.equal(decode.parsedText(raw), expected, JSON.stringify(raw));
});

test("the index: rows, sections and names however the bytes arrive", () => {
  const bytes = handReport(0x400, kBlocks);
  for (const chunk of [bytes.length, 7, 1]) {
    const report = indexed(bytes, chunk);
    const { index } = report;
    assert.equal(index.stop, null, `chunks of ${chunk}`);
    assert.deepEqual([index.rows, index.sections], [3, 3]);
    assert.deepEqual([...index.entries.offsets.subarray(0, index.entries.count)], [0x40, 0x80, 0x10000000]);
    // An anchor of eight hexadecimal digits names its block.
    assert.equal(index.names.get(0x10000000), 2);
    const text = bytes.toString("latin1");
    for (let key = 0; key < 3; key++) {
      const section = report.section(key);
      const start = text.indexOf(`<div><a name='a_${kBlocks[key].offset.toString(16)}'>`);
      assert.deepEqual(
        [section.start, section.end, section.name],
        [start, text.indexOf("</div>\n", start) + 6, `a_${kBlocks[key].offset.toString(16)}`],
      );
    }
  }
});

test("stop lines of damaged reports", () => {
  const bytes = handReport(0x400, kBlocks);
  const text = bytes.toString("latin1");
  const second = text.indexOf("<div><a name='a_80'>");
  const row1 = text.indexOf("<div><a name='i_1'>");
  const cases = [
    ["cut inside a section", bytes.subarray(0, second + 40), second + 40, "the report ends in the heading of entry 1"],
    ["cut in a body", bytes.subarray(0, second + 50), second + 50, "the report ends inside the section of entry 1"],
    [
      "garbage for a row",
      Buffer.concat([bytes.subarray(0, row1), Buffer.from("??"), bytes.subarray(row1 + 2)]),
      row1,
      "index row 1 of 3 is not a table row",
    ],
    [
      "more after the end",
      Buffer.concat([bytes, Buffer.from("x")]),
      bytes.length,
      "more follows the end of the reference table's section",
    ],
    [
      "no close",
      bytes.subarray(0, bytes.length - 7),
      bytes.length - 7,
      "the reference table's section is not closed where the report ends",
    ],
    [
      "garbage for a section",
      Buffer.concat([bytes.subarray(0, second), Buffer.from("?"), bytes.subarray(second + 1)]),
      second,
      "what follows the section of entry 0 is not a section",
    ],
  ];
  for (const [what, damaged, offset, reason] of cases) {
    for (const chunk of [damaged.length, 5]) {
      const { index } = indexed(damaged, chunk);
      assert.deepEqual(index.stop, { offset, reason }, `${what}, chunks of ${chunk}`);
    }
  }
  assert.equal(indexed(Buffer.from("<div><a name='a_10'>x</a></div>\n")).index.refused, true);
});

test("pieces lie edge to edge over each section, cut nowhere inside markup", () => {
  const long = (part, count) => Array(count).fill(part).join("");
  const bodies = [
    `<span>{${long("1.5, ", 20000)}}</span></br>`,
    long("<b>Field = </b>value</br>", 3000),
    `<span>'${long("a&amp;\r\n\u00e9", 9000)}'</span></br>`,
    // A run with no break at all, and an attribute that never closes.
    long("x", 200000),
    `<a href='${long("y", 100000)}`,
  ];
  const bytes = handReport(
    0x4000,
    bodies.map((body, i) => ({ tag: "DATA", offset: 0x40 + 0x40 * i, count: 1, body })),
  );
  const report = indexed(bytes);
  for (let key = 0; key < bodies.length; key++) {
    const section = report.section(key);
    let at = section.start;
    for (let piece = report.pieceAt(section, section.start); piece; piece = report.next(piece)) {
      assert.equal(piece.start, at, `section ${key}: piece ${piece.piece} starts where the one before ends`);
      assert.ok(
        piece.end - piece.start < 20 * 1024,
        `section ${key}: piece ${piece.piece} is ${piece.end - piece.start} bytes`,
      );
      const before = bytes.subarray(Math.max(0, piece.start - 12), piece.start).toString("latin1");
      assert.ok(
        !/&[a-z#0-9]*$/.test(before) && !before.endsWith("\r"),
        `section ${key}: cut after ${JSON.stringify(before)}`,
      );
      assert.deepEqual(report.pieceAt(section, Math.floor((piece.start + piece.end - 1) / 2)).start, piece.start);
      at = piece.end;
    }
    assert.equal(at, section.end, `section ${key}: pieces reach its end`);
  }
});

test("find: matches in text only, either case unless asked, and the context before from its end", () => {
  const bytes = handReport(0x400, [
    { tag: "FLD_", offset: 0x40, count: 1, body: "<b>Name = </b>Alpha</br><b>Other = </b>alpha beta</br>" },
  ]);
  const report = indexed(bytes);
  const run = (query, exactCase) => {
    const search = new find.FindRun(report, query, exactCase, chunkPass(report.source));
    const matches = [];
    while (!search.done) matches.push(...(search.step() ?? []));
    return { total: search.total, matches };
  };
  assert.equal(run("alpha", false).total, 2);
  assert.equal(run("alpha", true).total, 1);
  assert.equal(run("Name = Alpha", true).total, 1);
  assert.equal(run("name", false).total, 1, "none inside the anchor's markup");
  const [match] = run("beta", true).matches;
  assert.deepEqual(find.matchContext(report, match), {
    before: "Name = Alpha Other = alpha ".slice(-24),
    text: "beta",
    after: " ",
  });
});

test("checkpoints keep every stride-th value in bounded room", () => {
  const points = new Checkpoints(8);
  for (let i = 0; i < 100; i++) points.add(i * 10);
  assert.equal(points.stride, 16);
  for (const [index, kept] of [
    [0, 0],
    [15, 0],
    [16, 16],
    [99, 96],
  ]) {
    assert.deepEqual(points.before(index), { index: kept, value: kept * 10 }, `before ${index}`);
  }
  assert.deepEqual(points.atMost(555), { index: 48, value: 480 });
});
