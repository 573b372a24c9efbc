// The fast readers of rows and headings against the careful ones: on every
// one-byte change of a row and of a heading, the fast reader either gives
// up or reads exactly what the careful one reads, to the same byte.
import assert from "node:assert/strict";
import { test } from "node:test";
import { load } from "./load.mjs";

const { closeEnd, Line, Reader, readHeading, readRow, scanHeading, scanRow } = await load("model/grammar.ts");

const kRow = "<div><a name='i_7'></a><b>#7</b> MD33-1 [4294967295] <a href='#a_ffffffff'> 0xffffffff</a></div>\n";
const kHeading = "<div><a name='a_1f'></a><h3>0x1f VEC3 [12]</h3>\n";
// Bytes that digits, tags and literals treat each in their own way.
const kSubstitutes = [..."09afgA&<>-[ '#_x", "\r", "\0", "\x80", "\xff"];
// What follows a line, so that the fast reader has room to read.
const kAfter = "</div>\n".repeat(40);

function variants(line) {
  const found = [line, line.replace("MD33", "M&amp;3").replace("VEC3", "V&lt;C3")];
  for (let at = 0; at < line.length; at++) {
    for (const byte of kSubstitutes) found.push(line.slice(0, at) + byte + line.slice(at + 1));
    found.push(line.slice(0, at) + line.slice(at + 1), line.slice(0, at) + "1" + line.slice(at));
  }
  return found;
}

const readers = {
  row: {
    line: kRow,
    careful: (reader) => readRow(reader, 7, "latin1"),
    fast: (bytes, line) => scanRow(bytes, 0, 7, line),
  },
  heading: {
    line: kHeading,
    careful: (reader) => readHeading(reader, "latin1"),
    fast: (bytes, line) => scanHeading(bytes, 0, line),
  },
};

for (const [what, { line, careful, fast }] of Object.entries(readers)) {
  test(`the fast ${what} reader agrees with the careful one`, () => {
    let fastRead = 0;
    for (const text of variants(line)) {
      const bytes = new Uint8Array(Buffer.from(text + kAfter, "latin1"));
      const reader = new Reader(bytes, 0);
      const expected = careful(reader);
      const fields = new Line();
      const end = fast(bytes, fields);
      if (end < 0) continue;
      fastRead++;
      assert.notEqual(expected, null, `${JSON.stringify(text)} is refused by the careful reader`);
      assert.equal(end, reader.at, JSON.stringify(text));
      for (const [name, value] of Object.entries(expected))
        assert.equal(fields[name], value, `${name} of ${JSON.stringify(text)}`);
    }
    // The unchanged line, and the changes that keep it well-formed, take the fast path.
    assert.ok(fastRead > 1, `the fast path read ${fastRead} variants`);
  });
}

test("the fast readers give up near the end of the bytes", () => {
  const bytes = new Uint8Array(Buffer.from(kRow, "latin1"));
  assert.equal(scanRow(bytes, 0, 7, new Line()), -1);
  assert.notEqual(readRow(new Reader(bytes, 0), 7, "latin1"), null);
});

test("a section's close, read where it stands", () => {
  const cases = [
    ["x</div>\n", 1, 8],
    ["x</div>\n", 0, -1],
    ["x</div>x", 1, -1],
    ["x</dIv>\n", 1, -1],
    ["x</div>", 1, -1],
  ];
  for (const [text, at, end] of cases) {
    assert.equal(closeEnd(new Uint8Array(Buffer.from(text, "latin1")), at), end, JSON.stringify(text));
  }
});
