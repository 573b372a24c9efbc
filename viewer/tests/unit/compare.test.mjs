// The compare engine on report pairs written by hand: what each pair must
// give, block by block and line by line, written out from what was changed.
import assert from "node:assert/strict";
import { Blob } from "node:buffer";
import { test } from "node:test";
import { handReport, load } from "./load.mjs";
import { changed, line, shape } from "./compare_expect.mjs";

const { compareReports } = await load("compare/engine.ts");
const { kNotAReport } = await load("model/grammar.ts");

async function compare(left, right, encodings = { left: null, right: null }) {
  const blocks = [];
  let summary = null;
  let failed = null;
  await compareReports(new Blob([left]), new Blob([right]), encodings, {
    progress() {},
    blocks: (list) => blocks.push(...list),
    done: (result) => (summary = result),
    failed: (reason) => (failed = reason),
  });
  return { blocks, summary, failed };
}

// A block's lines: the k-th given as [label, value] pairs, records ended by null.
function body(lines) {
  return lines.map((line) => (line === null ? "</br>" : `<b>${line[0]} = </b>${line[1]}</br>`)).join("");
}

const kTrack = (timeline, data) =>
  body([
    ["TimelineI32", ` [3]:</b> <a href='#i_${timeline}'>#${timeline}</a>`],
    ["Flags", "0"],
    ["TimeLength", "1000"],
    ["DataVEC3", ` [2]:</b> <a href='#i_${data}'>#${data}</a>`],
    null,
  ]);
const kBase = [
  {
    tag: "MD33",
    offset: 0,
    count: 1,
    version: 11,
    body: "<b>Magic:</b> MD33</br>\n<b>Reference Table:</b> <a href='#a_100'>0x100</a></br>",
  },
  { tag: "I32_", offset: 0x20, count: 3, body: "<span>{0, 333, 1000, }</span></br>" },
  { tag: "VEC3", offset: 0x30, count: 2, body: "<span>{(0, 0, 0), (1.5, -2, 0.25), }</span></br>" },
  { tag: "SD3V", offset: 0x50, count: 2, body: kTrack(1, 2) + kTrack(1, 2) },
  { tag: "U32_", offset: 0x80, count: 2, body: "<span>{1, 2, }</span></br>" },
];
const report = (blocks, table = 0x100) => handReport(table, blocks);
const replaced = (index, changes) => kBase.map((block, i) => (i === index ? { ...block, ...changes } : block));

// The base with a block inserted as row `at`, rows and references renumbered,
// later blocks 16 bytes on.
function inserted(at, block) {
  const shift = (offset) => (offset >= block.offset ? offset + 0x10 : offset);
  const renumbered = kBase.map((b) => ({ ...b, offset: shift(b.offset) }));
  renumbered[3] = {
    ...renumbered[3],
    body: kTrack(at <= 1 ? 2 : 1, at <= 2 ? 3 : 2) + kTrack(at <= 1 ? 2 : 1, at <= 2 ? 3 : 2),
  };
  renumbered[0] = {
    ...renumbered[0],
    body: "<b>Magic:</b> MD33</br>\n<b>Reference Table:</b> <a href='#a_110'>0x110</a></br>",
  };
  renumbered.splice(at, 0, block);
  return report(renumbered, 0x110);
}

const kCases = [
  { name: "identical reports", right: report(kBase), pairing: "index", blocks: [] },
  {
    name: "a changed scalar of the second record",
    right: report(replaced(3, { body: kTrack(1, 2) + kTrack(1, 2).replace("1000", "2000") })),
    pairing: "index",
    blocks: [changed("SD3V", 3, 3, 1, [line("TimeLength", 1, "TimeLength = 1000", "TimeLength = 2000")])],
  },
  {
    name: "a block inserted early: references to paired rows by other numbers, links to moved blocks",
    right: inserted(1, { tag: "REAL", offset: 0x20, count: 1, body: "<span>{0.5, }</span></br>" }),
    pairing: "table-diff",
    blocks: [{ kind: "added", tag: "REAL", leftRow: -1, rightRow: 1, differing: 0, lines: [] }],
  },
  {
    name: "a block added in the middle",
    right: inserted(3, { tag: "CHAR", offset: 0x50, count: 3, body: "<span>'ab'</span></br>" }),
    pairing: "table-diff",
    blocks: [{ kind: "added", tag: "CHAR", leftRow: -1, rightRow: 3, differing: 0, lines: [] }],
  },
  {
    name: "an array grown by one element",
    right: report(replaced(4, { count: 3, body: "<span>{1, 2, 3, }</span></br>" })),
    pairing: "index",
    blocks: [
      changed("U32_", 4, 4, 2, [
        line("", -1, "U32_-0 [2]", "U32_-0 [3]"),
        line("", 0, "{1, 2, }", "{1, 2, 3, }", [{ index: 2, leftText: "", rightText: "3" }], 1),
      ]),
    ],
  },
  {
    name: "tags that differ at one index",
    right: report(replaced(2, { tag: "REAL", count: 2, body: "<span>{0.5, 1, }</span></br>" })),
    pairing: "table-diff",
    blocks: [
      { kind: "added", tag: "REAL", leftRow: -1, rightRow: 2, differing: 0, lines: [] },
      { kind: "removed", tag: "VEC3", leftRow: 2, rightRow: -1, differing: 0, lines: [] },
      // "#2" names the removed block on the left, the added one on the right.
      changed("SD3V", 3, 3, 2, [
        line("DataVEC3", 0, "DataVEC3 =  [2]: #2", "DataVEC3 =  [2]: #2"),
        line("DataVEC3", 1, "DataVEC3 =  [2]: #2", "DataVEC3 =  [2]: #2"),
      ]),
    ],
  },
];

test("pairs of reports give the blocks and lines that differ, and no others", async () => {
  const left = report(kBase);
  for (const { name, right, pairing, blocks } of kCases) {
    const result = await compare(left, right);
    assert.equal(result.failed, null, name);
    assert.deepEqual(shape(result.blocks), blocks, name);
    const count = (kind) => blocks.filter((block) => block.kind === kind).length;
    assert.deepEqual(
      result.summary,
      {
        pairing,
        pairs: kBase.length - count("removed"),
        added: count("added"),
        removed: count("removed"),
        changed: count("changed"),
        complete: true,
        stopped: null,
      },
      name,
    );
  }
});

test("a difference's spans are the bytes of its lines and elements in each report", async () => {
  const left = report(kBase);
  const right = report(replaced(4, { count: 3, body: "<span>{1, 2, 3, }</span></br>" }));
  const [block] = (await compare(left, right)).blocks;
  const text = (bytes, span) => bytes.subarray(span.offset, span.offset + span.length).toString("latin1");
  assert.match(text(left, block.leftSection), /^<div><a name='a_80'><\/a><h3>0x80 U32_ \[2\]<\/h3>\n.*<\/div>\n$/);
  assert.equal(text(right, block.lines[1].right), "<span>{1, 2, 3, }</span>");
  assert.equal(block.lines[1].elements[0].left, null);
  assert.equal(text(right, block.lines[1].elements[0].right), "3");
});

test("texts compare as shown, each report decoded in its own encoding", async () => {
  const char = (text) => [
    { ...kBase[0], body: "" },
    { tag: "CHAR", offset: 0x20, count: 5, body: `<span>'${text}'</span></br>` },
  ];
  // "café" in windows-1252 on the left, in UTF-8 on the right: the same text.
  const left = report(char("caf\xe9"));
  const same = report(char(Buffer.from("café", "utf8").toString("latin1")));
  assert.deepEqual((await compare(left, same)).blocks, []);
  const other = report(char(Buffer.from("cafè", "utf8").toString("latin1")));
  assert.deepEqual(shape((await compare(left, other)).blocks), [
    changed("CHAR", 1, 1, 1, [line("", 0, "'café'", "'cafè'")]),
  ]);
  // Read as windows-1252 both, the UTF-8 bytes show otherwise.
  const chosen = await compare(left, same, { left: "windows-1252", right: "windows-1252" });
  assert.deepEqual(
    chosen.blocks.map((block) => block.lines.map((l) => [l.leftText, l.rightText])),
    [[["'café'", "'cafÃ©'"]]],
  );
});

test("a damaged right report is compared as far as it goes, and says where it stopped", async () => {
  const left = report(kBase);
  const right = Buffer.from(
    report(kBase).toString("latin1").replace("<h3>0x50 SD3V [2]", "<h3>0x50 SD3V [9]"),
    "latin1",
  );
  const result = await compare(left, right);
  assert.equal(result.failed, null);
  assert.deepEqual(result.blocks, []);
  assert.equal(result.summary.complete, false);
  assert.equal(result.summary.pairs, 3);
  assert.equal(result.summary.stopped, "the right report: the section of entry 3 does not begin with its heading");
  const cut = await compare(left, report(kBase).subarray(0, report(kBase).length - 40));
  assert.equal(cut.failed, null);
  assert.equal(cut.summary.complete, false);
  assert.match(cut.summary.stopped, /^the right report: /);
  for (const notReport of [Buffer.from("<html>hello</html>\n"), Buffer.alloc(0)]) {
    assert.equal((await compare(left, notReport)).failed, kNotAReport);
  }
});

test("a section longer than the part compared whole streams, element by element", async () => {
  const count = 1_500_000;
  const values = Array.from({ length: count }, (_, i) => i);
  const block = (list) => ({
    tag: "U32_",
    offset: 0x20,
    count: list.length,
    body: `<span>{${list.join(", ")}, }</span></br>`,
  });
  const left = report([kBase[0], block(values)]);
  const grown = [...values, 7];
  grown[1_000_000] = 5;
  const right = report([kBase[0], block(grown)]);
  const result = await compare(left, right);
  assert.deepEqual(shape(result.blocks), [
    changed("U32_", 1, 1, 3, [
      line("", -1, `U32_-0 [${count}]`, `U32_-0 [${count + 1}]`),
      line(
        "",
        0,
        result.blocks[0].lines[1].leftText,
        result.blocks[0].lines[1].rightText,
        [
          { index: 1_000_000, leftText: "1000000", rightText: "5" },
          { index: count, leftText: "", rightText: "7" },
        ],
        2,
      ),
    ]),
  ]);
  assert.ok(result.blocks[0].lines[1].leftText.startsWith("{0, 1, 2, "));
  assert.ok(result.blocks[0].lines[1].leftText.length <= 1025);
  const span = result.blocks[0].lines[1].right;
  assert.match(
    right.subarray(span.offset, span.offset + span.length).toString("latin1"),
    /^<span>{0, 1, .*, 7, }<\/span>$/,
  );
});
