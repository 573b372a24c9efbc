// The elements of array lines found among the report's bytes, as the tool
// writes them: raw bytes and character references among them.
import assert from "node:assert/strict";
import { test } from "node:test";
import { load } from "./load.mjs";

const { lineElementSpans } = await load("model/line_spans.ts");

const Texts = (line, form, whole = true) => {
  const bytes = Buffer.from(line, "latin1");
  return lineElementSpans(bytes, form, whole).map(({ from, to }) => bytes.subarray(from, to).toString("latin1"));
};

test("each element's bytes, in each form", () => {
  const cases = [
    ["<b>d1 = {</b>ffffffff 0 1a }</br>", 4, ["ffffffff", "0", "1a"]],
    ["<span>{0, 1, -7, }</span></br>", 5, ["0", "1", "-7"]],
    // U8__ bytes as they are: a comma, a blank, a NUL, references, a brace.
    ["<span>{,,  , \0, &lt;, &amp;, }, x, }</span></br>", 5, [",", " ", "\0", "&lt;", "&amp;", "}", "x"]],
    ["<span>{(0, 0, 0), (1.5, -2, 0.333333), }</span></br>", 5, ["(0, 0, 0)", "(1.5, -2, 0.333333)"]],
    [
      "<span>{[(-1, -1, 0) - (1, 1, 2), 1.5], [(0, 0, 0) - (0, 0, 0), 0], }</span></br>",
      5,
      ["[(-1, -1, 0) - (1, 1, 2), 1.5]", "[(0, 0, 0) - (0, 0, 0), 0]"],
    ],
    ["<span>{}</span></br>", 5, []],
    ["<b>Flags = </b>0</br>", 1, []],
  ];
  for (const [line, form, expected] of cases) assert.deepEqual(Texts(line, form), expected, line);
});

test("a line's first bytes: the element they cut is left out", () => {
  assert.deepEqual(Texts("<span>{10, 20, 3", 5, false), ["10", "20"]);
  assert.deepEqual(Texts("<b>d1 = {</b>ffffffff 0", 4, false), ["ffffffff"]);
});
