// The elements of array values, whole and fed in parts of every size.
import assert from "node:assert/strict";
import { test } from "node:test";
import { load } from "./load.mjs";

const { elementSpans, ElementSplitter } = await load("model/line_elements.ts");

// Each value and its elements' texts, written out by hand.
const kCases = [
  ["{0, 1, }", ["0", "1"]],
  ["{500, }", ["500"]],
  ["{}", []],
  ["{(0, 1), (0.5, 0.25), }", ["(0, 1)", "(0.5, 0.25)"]],
  ["{[(1, 0), (0, 1)], [(-1, -1, 0) - (1, 1, 2), 1.5], }", ["[(1, 0), (0, 1)]", "[(-1, -1, 0) - (1, 1, 2), 1.5]"]],
  // Bytes shown as themselves: a blank, a comma, brackets and braces.
  ["{Q, <, &, >,  , 0, }", ["Q", "<", "&", ">", " ", "0"]],
  ["{,, (, [, {, ), ], }, a, }", [",", "(", "[", "{", ")", "]", "}", "a"]],
  ["{ffffffff ffffffff }", ["ffffffff", "ffffffff"]],
  ["0 0 0 }", ["0", "0", "0"]],
  ["{7 }", ["7"]],
];

test("an array value splits at its top-level commas, a group at its blanks", () => {
  for (const [text, elements] of kCases) {
    const spans = elementSpans(text);
    assert.deepEqual(
      spans.map(([from, to]) => text.slice(from, to)),
      elements,
      text,
    );
  }
});

test("the splitter fed in parts finds what it finds in the whole, also in bytes", () => {
  for (const [text] of kCases) {
    const whole = elementSpans(text);
    const group = !(text.endsWith(", }") || text === "{}");
    for (let size = 1; size <= text.length; size++) {
      for (const asBytes of [false, true]) {
        const splitter = new ElementSplitter(group);
        const spans = [];
        const found = (from, to) => spans.push([from, to]);
        for (let at = 0; at < text.length; at += size) {
          const part = text.slice(at, at + size);
          splitter.push(asBytes ? Buffer.from(part, "latin1") : part, found);
        }
        splitter.end(found);
        assert.deepEqual(spans, whole, `${text} in parts of ${size}`);
      }
    }
  }
});

test("elements skipped are passed untold, the ones after them told as in the whole", () => {
  for (const [text] of kCases) {
    const whole = elementSpans(text);
    const group = !(text.endsWith(", }") || text === "{}");
    // Whole (the fast path of one-byte elements) and in parts of 2 bytes (too short for it).
    for (const size of [text.length, 2]) {
      for (let skipped = 0; skipped <= whole.length; skipped++) {
        const splitter = new ElementSplitter(group);
        splitter.skipping = skipped;
        const spans = [];
        const found = (from, to) => spans.push([from, to]);
        for (let at = 0; at < text.length; at += size) {
          splitter.push(Buffer.from(text.slice(at, at + size), "latin1"), found);
        }
        splitter.end(found);
        assert.deepEqual(spans, whole.slice(skipped), `${text} in parts of ${size}, skipping ${skipped}`);
      }
    }
  }
});

test("a value cut short ends its last element where it ends", () => {
  const splitter = new ElementSplitter(false);
  const spans = [];
  const found = (from, to) => spans.push([from, to]);
  splitter.push("{1, 22, 3", found);
  splitter.end(found);
  assert.deepEqual(spans, [
    [1, 2],
    [4, 6],
    [8, 9],
  ]);
});

test("the splitter stops at the value's close, before the markup after it", () => {
  for (const [text, group, elements] of [
    ["{1, }</span></br>", false, ["1"]],
    ["{}, }</span>", false, ["}"]],
    ["0 1 }</br>", true, ["0", "1"]],
  ]) {
    const splitter = new ElementSplitter(group);
    const spans = [];
    const found = (from, to) => spans.push([from, to]);
    splitter.push(text, found);
    assert.equal(splitter.done, true, text);
    splitter.end(found);
    assert.deepEqual(
      spans.map(([from, to]) => text.slice(from, to)),
      elements,
      text,
    );
  }
});
