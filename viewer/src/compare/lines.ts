// The lines of a block's section as the compare reads them: separated by
// "</br>", an empty line ending a record. A line's label is the text of
// its bold part before " = " or ":"; a primitive array's line
// ("<span>{...}</span>") and a group of words ("<b>L = {</b>w0 w1 }")
// compare element by element. Texts are compared as the viewer shows
// them, references through the pairing of rows: "#N" and a link to a
// block's offset stand for the row they name, paired or not.
import { ascii, bytesAt, Finder, kAmp, kReturn } from "../model/bytes";
import { Encoding, parsedText, rawText } from "../model/decode";

export const kBreak = ascii("</br>");
const kBreakFinder = new Finder(kBreak);
const kLinkFinder = new Finder(ascii("<a href='#"));
const kBoldOpen = ascii("<b>");
const kBoldClose = new Finder(ascii("</b>"));
const kValueOpen = ascii("<span>{");
const kGroupOpen = ascii(" = {</b>");
// The characters of a text a difference shows at most.
export const kShownText = 1024;

// Where the next "</br>" at or after `from` begins, before `to`; or -1.
export function breakAt(bytes: Uint8Array, from: number, to: number): number {
  return kBreakFinder.next(bytes, from, to);
}

export function hasLink(bytes: Uint8Array, from: number, to: number): boolean {
  return kLinkFinder.next(bytes, from, to) >= 0;
}

export type LineKind = "value" | "group" | "field";

// What a line holds, and where its elements begin (for a value, at its "{").
export function lineKind(bytes: Uint8Array, from: number, to: number): { kind: LineKind; elements: number } {
  if (bytesAt(bytes, from, kValueOpen) && from + kValueOpen.length <= to)
    return { kind: "value", elements: from + kValueOpen.length - 1 };
  if (bytesAt(bytes, from, kBoldOpen)) {
    const close = kBoldClose.next(bytes, from, to);
    if (close >= 0 && bytesAt(bytes, close - 4, kGroupOpen)) return { kind: "group", elements: close + 4 };
  }
  return { kind: "field", elements: -1 };
}

function withoutTags(raw: string): string {
  return raw.indexOf("<") < 0 ? raw : raw.replace(/<[^>]*>/g, "");
}

// The line's text as the viewer shows it, at most kShownText characters
// (the newline that follows the line before it left out).
export function shownText(bytes: Uint8Array, from: number, to: number, encoding: Encoding): string {
  const cut = Math.min(to, from + 4 * kShownText);
  const text = parsedText(withoutTags(rawText(bytes, from, cut, encoding))).replace(/^\n/, "");
  return text.length > kShownText || cut < to ? `${text.slice(0, kShownText)}…` : text;
}

// The label of a line: "" for a line with no bold label.
export function labelOf(bytes: Uint8Array, from: number, to: number, encoding: Encoding): string {
  const close = kBoldClose.next(bytes, from, Math.min(to, from + 512));
  if (close < 0) return "";
  const raw = plainBytes(bytes, from, close, "utf-8")
    ? String.fromCharCode(...bytes.subarray(from, close))
    : rawText(bytes, from, close, encoding);
  const text = parsedText(withoutTags(raw));
  const equals = text.indexOf(" = ");
  return (equals >= 0 ? text.slice(0, equals) : text.replace(/ =\s*\{?\s*$/, "").replace(/:\s*$/, "")).trim();
}

// True when bytes [from, to) read as text that no other bytes read as in
// `encoding`: no NUL, CR or character reference (which the parser drops,
// folds or replaces) and, in an encoding of more than one byte a
// character, ASCII alone (a broken sequence reads as U+FFFD, whatever its
// bytes). Two such runs show the same exactly when their bytes are the same.
export function plainBytes(bytes: Uint8Array, from: number, to: number, encoding: Encoding): boolean {
  const highest = encoding === "utf-8" || encoding === "gb18030" ? 0x7f : 0xff;
  for (let i = from; i < to; i++) {
    const byte = bytes[i];
    if (byte > highest || byte === 0 || byte === kReturn || byte === kAmp) return false;
  }
  return true;
}

// Names what a reference or a link points at in a form both sides share.
export interface Places {
  // The token for row `row` of this side, named by "#row".
  row(row: number): string;
  // The token for the block at `offset` of this side.
  block(offset: number): string;
}

const kLinkPattern = /<a href='#(i|a)_([0-9a-f]+)'>[^<]*<\/a>/g;

// The line's text with each reference and link replaced by its place's
// token: equal on both sides exactly when the lines show the same.
export function comparedText(bytes: Uint8Array, from: number, to: number, encoding: Encoding, places: Places): string {
  const raw = rawText(bytes, from, to, encoding).replace(kLinkPattern, (_, kind: string, digits: string) =>
    kind === "i" ? places.row(parseInt(digits, 10)) : places.block(parseInt(digits, 16)),
  );
  return parsedText(withoutTags(raw));
}
