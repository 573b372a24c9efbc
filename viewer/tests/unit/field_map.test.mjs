// The field map held in the page: entries written here in their 32-byte
// layout, fed in uneven pieces, then looked up by report and by model
// offset at every boundary: a line's first and last byte, a hidden run, a
// gap, bytes shown again, an array's elements, a Blob's end falling inside
// a section, an empty map.
import assert from "node:assert/strict";
import { test } from "node:test";
import { load } from "./load.mjs";

const { FieldMap } = await load("model/field_map.ts");

const kNoRow = 0xffffffff;
const kEntriesPerBlob = (1 << 20) / 32;

// One entry as field_map.h lays it out.
function entryBytes({ kind, form = 0, elementSize = 0, index = 0, reportAt, modelAt, length, row = kNoRow }) {
  const bytes = Buffer.alloc(32);
  bytes.writeUInt8(kind, 0);
  bytes.writeUInt8(form, 1);
  bytes.writeUInt16LE(elementSize, 2);
  bytes.writeUInt32LE(index, 4);
  bytes.writeBigUInt64LE(BigInt(reportAt), 8);
  bytes.writeBigUInt64LE(BigInt(modelAt), 16);
  bytes.writeUInt32LE(length, 24);
  bytes.writeUInt32LE(row, 28);
  return bytes;
}

const section = (row, reportAt, modelAt, count) => ({ kind: 1, index: row, reportAt, modelAt, length: count });
const line = (form, index, reportAt, modelAt, length, extra = {}) => ({
  kind: 2,
  form,
  index,
  reportAt,
  modelAt,
  length,
  ...extra,
});

// A map of `entries`, handed in pieces of `piece` entries.
function mapOf(entries, reportSize, piece = 3) {
  const map = new FieldMap((row) => (row === kNoRow ? "TABLE" : `TAG${row}`));
  const bytes = Buffer.concat(entries.map(entryBytes));
  for (let at = 0; at < bytes.length; at += piece * 32) map.add(bytes.subarray(at, at + piece * 32));
  map.end(reportSize);
  return map;
}

// What a lookup must give for `entry`, whose text ends at `reportEnd`, in the section of table row `sectionRow`.
function expected(entry, reportEnd, sectionRow) {
  const isSection = entry.kind === 1;
  return {
    kind: isSection ? "section" : "line",
    form: isSection ? 0 : entry.form,
    elementSize: entry.elementSize ?? 0,
    record: entry.index,
    reportAt: entry.reportAt,
    reportEnd,
    modelAt: entry.modelAt,
    length: entry.length,
    row: entry.row ?? kNoRow,
    sectionRow,
    sectionTag: sectionRow === kNoRow ? "TABLE" : `TAG${sectionRow}`,
  };
}

// A small report: the table at 1000 with two rows; block 0 at 100 with a
// hidden run, bytes shown again and an array; a gap; block 1 at 200 ending
// in a hidden run. Its text begins at 5 and ends at 200.
const small = {
  tableSection: section(kNoRow, 5, 1000, 2),
  row0: line(9, 0, 10, 1000, 16, { row: 0 }),
  row1: line(9, 1, 30, 1016, 16, { row: 1 }),
  block0: section(0, 50, 100, 2),
  value: line(1, 0, 60, 100, 4),
  shownAgain: line(10, 0, 70, 108, 2),
  hidden: line(8, 0, 80, 104, 4),
  afterHidden: line(1, 0, 80, 108, 4),
  array: line(5, 1, 110, 112, 8, { elementSize: 2 }),
  block1: section(1, 140, 200, 1),
  last: line(1, 0, 150, 200, 4),
  trailingHidden: line(8, 0, 190, 204, 12),
};
const smallMap = () => mapOf(Object.values(small), 200);

test("a small map: the line at each report byte", async () => {
  const map = smallMap();
  assert.equal(map.entries, 12);
  const cases = [
    [0, null],
    [4, null],
    [5, expected(small.tableSection, 10, kNoRow)],
    [9, expected(small.tableSection, 10, kNoRow)],
    [10, expected(small.row0, 30, kNoRow)],
    [29, expected(small.row0, 30, kNoRow)],
    [49, expected(small.row1, 50, kNoRow)],
    [50, expected(small.block0, 60, 0)],
    [69, expected(small.value, 70, 0)],
    [79, expected(small.shownAgain, 80, 0)],
    [80, expected(small.afterHidden, 110, 0)],
    [139, expected(small.array, 140, 0)],
    [140, expected(small.block1, 150, 1)],
    // The last line's text runs to the report's end, past the hidden run.
    [150, expected(small.last, 200, 1)],
    [199, expected(small.last, 200, 1)],
    [200, null],
  ];
  for (const [offset, line] of cases) assert.deepEqual(await map.lineAtReport(offset), line, `report byte ${offset}`);
});

test("a small map: the line at each model byte", async () => {
  const map = smallMap();
  const value = expected(small.value, 70, 0);
  const afterHidden = expected(small.afterHidden, 110, 0);
  const array = expected(small.array, 140, 0);
  const row0 = expected(small.row0, 30, kNoRow);
  const cases = [
    [0, null, "the header"],
    [100, value, "a line's first byte"],
    [103, value, "a line's last byte"],
    // A hidden run's text is none: it ends where the line after it begins.
    [104, expected(small.hidden, 80, 0), "a hidden run inside a record, its first byte"],
    [107, expected(small.hidden, 80, 0), "a hidden run inside a record, its last byte"],
    [108, afterHidden, "a byte shown again by an earlier line"],
    [111, afterHidden, "the last byte before an array"],
    [112, array, "an array's element 0"],
    [112 + 3 * 2 + 1, array, "an array's element 3, its second byte"],
    [119, array, "an array's last byte"],
    [120, null, "a gap between blocks"],
    [200, expected(small.last, 200, 1), "a block's last line"],
    [204, expected(small.trailingHidden, 200, 1), "a hidden run at a record's end, its first byte"],
    [215, expected(small.trailingHidden, 200, 1), "a hidden run at a record's end, its last byte"],
    [216, null, "just past a hidden run, in a gap"],
    [1000, row0, "a table entry's first byte"],
    [1015, row0, "a table entry's last byte"],
    [1016, expected(small.row1, 50, kNoRow), "the next table entry"],
    [1032, null, "past the table"],
  ];
  for (const [offset, line, what] of cases) assert.deepEqual(await map.lineAtModel(offset), line, what);
  // Element i of an array line lies at modelAt + i × elementSize.
  const found = await map.lineAtModel(118);
  assert.equal((118 - found.modelAt) / found.elementSize, 3);
});

test("a line shown again is the answer where no other line shows the byte", async () => {
  const alone = line(10, 0, 20, 50, 4);
  const map = mapOf([section(0, 0, 48, 1), line(1, 0, 10, 48, 2), alone], 30);
  assert.deepEqual(await map.lineAtModel(50), expected(alone, 30, 0));
});

test("an empty map finds nothing", async () => {
  const map = mapOf([], 0);
  assert.equal(map.entries, 0);
  for (const offset of [0, 1]) {
    assert.equal(await map.lineAtReport(offset), null);
    assert.equal(await map.lineAtModel(offset), null);
  }
});

test("lookups while the map fills, and after more is added", async () => {
  const map = new FieldMap();
  map.add(Buffer.concat([small.tableSection, small.row0, small.row1].map(entryBytes)));
  // The last entry's text has no known end yet.
  assert.equal((await map.lineAtReport(10)).reportEnd, 30);
  assert.equal(await map.lineAtReport(31), null);
  assert.equal((await map.lineAtModel(1020)).record, 1);
  map.add(entryBytes(small.block0));
  map.end(60);
  assert.equal((await map.lineAtReport(31)).reportEnd, 50);
  assert.equal(map.ended, true);
});

// Three Blobs and a part filling: block 0's records cross the first Blob's
// end, where a hidden run begins the second Blob; the second Blob ends with
// the block's last line, and a hidden run that ends the block begins the
// third, before block 1's section, whose heading comes 7 bytes later.
function largeEntries() {
  const entries = [section(kNoRow, 0, 1 << 30, 2), line(9, 0, 40, 1 << 30, 16, { row: 0 })];
  entries.push(line(9, 1, 80, (1 << 30) + 16, 16, { row: 1 }), section(0, 120, 16, 70000));
  let reportAt = 160;
  for (let record = 0; entries.length < 2 * kEntriesPerBlob; ++record) {
    const hidden = entries.length === kEntriesPerBlob;
    entries.push(line(hidden ? 8 : 1, record, reportAt, 16 + 4 * record, 4));
    if (!hidden) reportAt += 20;
  }
  entries.push(line(8, entries.length, reportAt, 16 + 4 * (entries.length - 4), 4));
  entries.push(section(1, reportAt + 7, 1 << 29, 1), line(1, 0, reportAt + 30, 1 << 29, 8));
  return { entries, reportSize: reportAt + 60 };
}

test("a map of several Blobs, cut inside a section and after a hidden run", async () => {
  const { entries, reportSize } = largeEntries();
  const map = mapOf(entries, reportSize, 1000);
  assert.equal(map.entries, entries.length);
  const at = (index) => entries[index];
  const blobEnd = kEntriesPerBlob - 1;
  const secondEnd = 2 * kEntriesPerBlob - 1;
  const block1 = at(secondEnd + 2);
  const reportCases = [
    [at(blobEnd).reportAt, expected(at(blobEnd), at(blobEnd + 2).reportAt, 0)],
    [at(blobEnd + 2).reportAt, expected(at(blobEnd + 2), at(blobEnd + 3).reportAt, 0)],
    [at(secondEnd).reportAt + 19, expected(at(secondEnd), block1.reportAt, 0)],
    // Past the hidden run that begins the third Blob, before block 1's heading.
    [block1.reportAt - 1, expected(at(secondEnd), block1.reportAt, 0)],
    [block1.reportAt, expected(block1, at(secondEnd + 3).reportAt, 1)],
    [reportSize - 1, expected(at(secondEnd + 3), reportSize, 1)],
  ];
  for (const [offset, line] of reportCases)
    assert.deepEqual(await map.lineAtReport(offset), line, `report byte ${offset}`);
  const modelCases = [
    [at(blobEnd).modelAt + 3, expected(at(blobEnd), at(blobEnd + 2).reportAt, 0)],
    // Hidden runs that begin the second Blob and the part filling.
    [at(blobEnd + 1).modelAt, expected(at(blobEnd + 1), at(blobEnd + 2).reportAt, 0)],
    [at(blobEnd + 2).modelAt, expected(at(blobEnd + 2), at(blobEnd + 3).reportAt, 0)],
    [at(secondEnd).modelAt, expected(at(secondEnd), block1.reportAt, 0)],
    [at(secondEnd + 1).modelAt + 3, expected(at(secondEnd + 1), block1.reportAt, 0)],
    [at(secondEnd + 1).modelAt + 4, null],
    [(1 << 29) + 7, expected(at(secondEnd + 3), reportSize, 1)],
    [(1 << 30) + 31, expected(at(2), 120, kNoRow)],
  ];
  for (const [offset, line] of modelCases)
    assert.deepEqual(await map.lineAtModel(offset), line, `model byte ${offset}`);
});
