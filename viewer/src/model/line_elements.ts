// Where each element of an array line lies in the report: a group line
// (form 4) "<b>label = {</b>" then each word in hex followed by " ", then
// "}</br>"; a primitive array (form 5) "<span>{" then each element's text
// followed by ", ", then "}</span></br>". An element of one byte is the
// byte as it is, or its character reference (&amp; &lt; &gt;); wider ones
// are numbers or bracketed groups, whose own ", " lie inside brackets.
import { ascii, bytesAt } from "./bytes";

// Bytes [from, to) of the line, counted from its first byte.
export interface ElementSpan {
  readonly from: number;
  readonly to: number;
}

const kWordsOpen = ascii(" = {</b>");
const kElementsOpen = ascii("<span>{");
const kSpace = 0x20;
const kComma = 0x2c;
const kClose = 0x7d; // '}'
const kAmp = 0x26;
const kSemicolon = 0x3b;

// The spans of the line's elements, in order, up to the `most`-th; the
// line's bytes may end early (the spans found in them are given).
export function elementSpans(line: Uint8Array, form: number, elementSize: number, most = Infinity): ElementSpan[] {
  const spans: ElementSpan[] = [];
  if (form === 4) {
    const open = indexOf(line, kWordsOpen);
    if (open < 0) return spans;
    for (let at = open + kWordsOpen.length; at < line.length && line[at] !== kClose && spans.length < most;) {
      let end = at;
      while (end < line.length && line[end] !== kSpace) end++;
      spans.push({ from: at, to: end });
      at = end + 1;
    }
  } else if (form === 5) {
    const open = indexOf(line, kElementsOpen);
    if (open < 0) return spans;
    let at = open + kElementsOpen.length;
    while (at < line.length && spans.length < most) {
      if (line[at] === kClose && bytesAt(line, at + 1, ascii("</span>"))) break;
      const end = elementSize === 1 ? byteEnd(line, at) : groupEnd(line, at);
      spans.push({ from: at, to: end });
      at = end + 2;
    }
  }
  return spans;
}

// The end of one byte's text at `at`: a character reference, or the byte.
function byteEnd(line: Uint8Array, at: number): number {
  if (line[at] !== kAmp) return at + 1;
  const end = line.indexOf(kSemicolon, at);
  return end < 0 || end - at > 5 ? at + 1 : end + 1;
}

// The end of a number or bracketed group at `at`: the first ", " outside brackets.
function groupEnd(line: Uint8Array, at: number): number {
  let depth = 0;
  for (let i = at; i < line.length; i++) {
    const byte = line[i];
    if (byte === 0x28 || byte === 0x5b) depth++;
    else if (byte === 0x29 || byte === 0x5d) depth--;
    else if (depth === 0 && byte === kComma && line[i + 1] === kSpace) return i;
  }
  return line.length;
}

function indexOf(line: Uint8Array, pattern: Uint8Array): number {
  for (let at = line.indexOf(pattern[0]); at >= 0; at = line.indexOf(pattern[0], at + 1)) {
    if (bytesAt(line, at, pattern)) return at;
  }
  return -1;
}
