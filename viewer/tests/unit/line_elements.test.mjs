// The elements of array lines, as the tool writes them, found by their text.
import assert from "node:assert/strict";
import { test } from "node:test";
import { load } from "./load.mjs";

const { elementSpans } = await load("model/line_elements.ts");

const Texts = (line, form, size, most) => {
  const bytes = Buffer.from(line, "latin1");
  return elementSpans(bytes, form, size, most).map(({ from, to }) => bytes.subarray(from, to).toString("latin1"));
};

test("each element's text, in each form", () => {
  const cases = [
    ["<b>d1 = {</b>ffffffff 0 1a }</br>", 4, 4, ["ffffffff", "0", "1a"]],
    ["<span>{0, 1, -7, }</span></br>", 5, 4, ["0", "1", "-7"]],
    // Bytes as they are: a comma, a space, a NUL, a reference, a brace.
    ["<span>{,,  , \0, &lt;, &amp;, }, x, }</span></br>", 5, 1, [",", " ", "\0", "&lt;", "&amp;", "}", "x"]],
    ["<span>{(0, 0, 0), (1.5, -2, 0.333333), }</span></br>", 5, 12, ["(0, 0, 0)", "(1.5, -2, 0.333333)"]],
    [
      "<span>{[(-1, -1, 0) - (1, 1, 2), 1.5], [(0, 0, 0) - (0, 0, 0), 0], }</span></br>",
      5,
      40,
      ["[(-1, -1, 0) - (1, 1, 2), 1.5]", "[(0, 0, 0) - (0, 0, 0), 0]"],
    ],
    ["<span>{}</span></br>", 5, 4, []],
    ["<b>Flags = </b>0</br>", 1, 0, []],
  ];
  for (const [line, form, size, expected] of cases) assert.deepEqual(Texts(line, form, size), expected, line);
});

test("a line cut short, and the first elements only", () => {
  assert.deepEqual(Texts("<span>{10, 20, 3", 5, 4), ["10", "20", "3"]);
  assert.deepEqual(Texts("<span>{10, 20, 30, }</span></br>", 5, 4, 2), ["10", "20"]);
});
