// Where a block's section is cut into pieces, each shown on its own. Piece
// k (k >= 1) begins at the first place where a cut may fall at or after the
// section's start plus k times kPieceBytes, so that any piece is found from
// the bytes near it alone, in bounded work, however long the section. A cut
// falls after a line break ("</br>"), before a <span>, or inside a long run
// of text (after an element's ", " when one is near), never inside a tag, a
// character reference, a UTF-8 sequence or a CR LF pair.
import { ascii, bytesAt, inReference, kGt, kLt, kReturn } from "./bytes";

export const kPieceBytes = 12 * 1024;
// A run of text this long is cut inside; a stretch of tags this long
// without a line break or a span is cut before its next tag.
const kLongRun = 2048;
// Markup longer than this is no tag of the report's and reads as text.
export const kLongestTag = 40;
// The bytes after a target that its cut is found in, and before it that
// tell whether the target lies inside a tag.
export const kCutReach = 2 * kLongRun + 2 * kLongestTag + 16;

const kSpanOpen = ascii("<span>");
const kBreak = ascii("</br>");
const kComma = 0x2c;
const kSpace = 0x20;

// The cut at or after `target`: `bytes` holds the section's bytes from
// `base` on, at least from target - kLongestTag to target + kCutReach (or
// to the section's end, `end`). Returns `end` when the section ends first.
export function cutAfter(bytes: Uint8Array, base: number, target: number, end: number): number {
  const limit = Math.min(end, base + bytes.length) - base;
  let at = skipTag(bytes, target - base, limit);
  const forced = at + kLongRun;
  for (;;) {
    if (at >= limit) return end;
    const tag = bytes.indexOf(kLt, at);
    const runEnd = tag < 0 || tag > limit ? limit : tag;
    if (runEnd - at >= kLongRun) return base + textCut(bytes, at, runEnd);
    if (runEnd >= limit) return end;
    if (runEnd >= forced) return base + runEnd;
    const close = bytes.subarray(runEnd, Math.min(limit, runEnd + kLongestTag)).indexOf(kGt);
    if (close < 0) {
      at = runEnd + 1;
      continue;
    }
    if (bytesAt(bytes, runEnd, kSpanOpen) && runEnd >= target - base) return base + runEnd;
    at = runEnd + close + 1;
    if (bytesAt(bytes, runEnd, kBreak)) return base + at;
  }
}

// `at`, or past the end of the tag it lies inside.
function skipTag(bytes: Uint8Array, at: number, limit: number): number {
  for (let back = 1; back < kLongestTag && at - back >= 0; back++) {
    const byte = bytes[at - back];
    if (byte === kGt) return at;
    if (byte === kLt) {
      const close = bytes.subarray(at - back, Math.min(limit, at - back + kLongestTag)).indexOf(kGt);
      return close < 0 || at - back + close < at ? at : at - back + close + 1;
    }
  }
  return at;
}

// A cut in markup-free text [from, to): after the next ", " if one is near,
// else at the first byte where text may be cut.
function textCut(bytes: Uint8Array, from: number, to: number): number {
  const near = bytes.subarray(from, Math.min(to, from + kLongRun));
  for (
    let comma = near.indexOf(kComma);
    comma >= 0 && comma + 2 < near.length;
    comma = near.indexOf(kComma, comma + 1)
  ) {
    if (near[comma + 1] === kSpace) return from + comma + 2;
  }
  for (let at = Math.max(from, 1); at < to; at++) {
    if (bytes[at] < 0x80 && bytes[at - 1] !== kReturn && !inReference(bytes, at)) return at;
    if (bytes[at] >= 0xc0 && !inReference(bytes, at)) return at;
  }
  return to;
}

// Whether `at`, in text, lies inside a <span>: the last tag before it, in
// `bytes` from `base` on, is one.
export function inSpanAt(bytes: Uint8Array, base: number, at: number): boolean {
  let from = at - base;
  for (let tries = 0; tries < 64; tries++) {
    const tag = bytes.lastIndexOf(kLt, from - 1);
    if (tag < 0) return false;
    const close = bytes.subarray(tag, Math.min(bytes.length, tag + kLongestTag)).indexOf(kGt);
    if (close >= 0 && tag + close < at - base) return bytesAt(bytes, tag, kSpanOpen);
    from = tag;
  }
  return false;
}
