// Where each element of an array line lies among the report's bytes of the
// line: a group line (form 4) "<b>label = {</b>" then its words, a primitive
// array (form 5) "<span>{" then its elements; split as line_elements.ts
// splits a value. An element of one byte shows as itself or as its
// character reference (&amp; &lt; &gt;), which holds no ", " or blank.
import { ascii, bytesAt } from "./bytes";
import { ElementSplitter } from "./line_elements";

// Bytes [from, to) of the line, counted from its first byte.
export interface ElementSpan {
  readonly from: number;
  readonly to: number;
}

export const kWordsForm = 4;
export const kElementsForm = 5;
const kWordsValue = ascii("</b>");
const kElementsValue = ascii("<span>");

// The spans of the elements in `line`, the line's first bytes; `whole`
// when they are all of it (else an element cut at their end is left out).
export function lineElementSpans(line: Uint8Array, form: number, whole: boolean): ElementSpan[] {
  const spans: ElementSpan[] = [];
  const mark = form === kWordsForm ? kWordsValue : form === kElementsForm ? kElementsValue : null;
  const start = mark ? indexAfter(line, mark) : -1;
  if (start < 0) return spans;
  const splitter = new ElementSplitter(form === kWordsForm);
  const found = (from: number, to: number) => void spans.push({ from: start + from, to: start + to });
  splitter.push(line.subarray(start), found);
  if (whole) splitter.end(found);
  return spans;
}

function indexAfter(line: Uint8Array, pattern: Uint8Array): number {
  for (let at = line.indexOf(pattern[0]); at >= 0; at = line.indexOf(pattern[0], at + 1)) {
    if (bytesAt(line, at, pattern)) return at + pattern.length;
  }
  return -1;
}
