// Where a section is cut into pieces, each shown on its own. Pieces hold
// about kPieceBytes; a cut falls after a line break ("</br>"), before a
// <span>, or inside a span's text after an element's ", ", never inside a
// tag, a character reference, a UTF-8 sequence or a CR LF pair.
import { Ascii, BytesAt, InReference, kGt, kReturn, NextTagStart } from "./bytes";

const kPieceBytes = 12 * 1024;

const kSpanOpen = Ascii("<span>");
const kBreak = Ascii("</br>");
const kComma = 0x2c;
const kSpace = 0x20;

export interface PieceCuts {
  starts: number[];
  inSpan: boolean[];
}

// Cuts the section [start, end) whose body begins at bodyStart.
export function PieceStarts(bytes: Uint8Array, start: number, bodyStart: number, end: number): PieceCuts {
  const starts = [start];
  const inSpan = [false];
  let cut: Cut = { at: bodyStart, inSpan: false, spanEnd: -1 };
  for (;;) {
    cut = NextCut(bytes, cut, Math.max(cut.at, starts[starts.length - 1] + kPieceBytes), end);
    if (cut.at >= end) break;
    starts.push(cut.at);
    inSpan.push(cut.inSpan);
  }
  return { starts, inSpan };
}

// A cut, and when it falls inside a span, where the span's text ends.
interface Cut {
  at: number;
  inSpan: boolean;
  spanEnd: number;
}

function NextCut(bytes: Uint8Array, from: Cut, target: number, end: number): Cut {
  const last: Cut = { at: end, inSpan: false, spanEnd: -1 };
  if (target >= end) return last;
  let at = from.at;
  if (from.inSpan) {
    if (from.spanEnd > target) return { at: TextCut(bytes, target, from.spanEnd), inSpan: true, spanEnd: from.spanEnd };
    at = from.spanEnd;
  }
  for (;;) {
    const tag = NextTagStart(bytes, at, end);
    if (tag >= end) return last;
    const close = bytes.indexOf(kGt, tag);
    if (close < 0 || close >= end) return last;
    if (BytesAt(bytes, tag, kSpanOpen)) {
      if (tag >= target) return { at: tag, inSpan: false, spanEnd: -1 };
      const spanEnd = NextTagStart(bytes, close + 1, end);
      if (spanEnd > target) return { at: TextCut(bytes, Math.max(target, close + 1), spanEnd), inSpan: true, spanEnd };
      at = spanEnd;
      continue;
    }
    if (close + 1 >= target && BytesAt(bytes, tag, kBreak)) return { at: close + 1, inSpan: false, spanEnd: -1 };
    at = close + 1;
  }
}

// A cut in markup-free text [target, limit): after the next ", " if one is
// near, else at the first byte where text may be cut.
function TextCut(bytes: Uint8Array, target: number, limit: number): number {
  const near = bytes.subarray(target, Math.min(limit, target + 2048));
  for (let comma = near.indexOf(kComma); comma >= 0 && comma + 1 < near.length; comma = near.indexOf(kComma, comma + 1)) {
    if (near[comma + 1] === kSpace) return target + comma + 2;
  }
  for (let at = target; at < limit; at++) {
    if (bytes[at] < 0x80 && bytes[at - 1] !== kReturn && !InReference(bytes, at)) return at;
  }
  return limit;
}
