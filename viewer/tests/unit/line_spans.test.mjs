// The elements of array lines found among the report's bytes, as the tool
// writes them: raw bytes and character references among them.
import assert from "node:assert/strict";
import { test } from "node:test";
import { load } from "./load.mjs";

const { LineElements } = await load("model/line_spans.ts");

// The spans found in `bytes` fed in the parts cut at `cuts`; `whole` when
// they are the whole line.
function spansOf(bytes, form, { cuts = [], whole = true } = {}) {
  const spans = [];
  const elements = new LineElements(form);
  const found = (span) => spans.push(span);
  let at = 0;
  for (const cut of [...cuts, bytes.length]) {
    elements.push(bytes.subarray(at, cut), found);
    at = cut;
  }
  if (whole) elements.end(found);
  return spans;
}

const textsOf = (line, form, whole = true) => {
  const bytes = Buffer.from(line, "latin1");
  return spansOf(bytes, form, { whole }).map(({ from, to }) => bytes.subarray(from, to).toString("latin1"));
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
  for (const [line, form, expected] of cases) assert.deepEqual(textsOf(line, form), expected, line);
  // Fed in parts cut at each byte, a line gives the same spans.
  for (const [line, form] of cases) {
    const bytes = Buffer.from(line, "latin1");
    const whole = spansOf(bytes, form);
    for (let cut = 0; cut <= bytes.length; cut++) {
      assert.deepEqual(spansOf(bytes, form, { cuts: [cut] }), whole, `${line} cut at ${cut}`);
    }
  }
});

test("a line's first bytes: the element they cut is left out", () => {
  assert.deepEqual(textsOf("<span>{10, 20, 3", 5, false), ["10", "20"]);
  assert.deepEqual(textsOf("<b>d1 = {</b>ffffffff 0", 4, false), ["ffffffff"]);
});
