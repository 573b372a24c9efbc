// The fixed lines of a report's grammar: a section's heading and an index
// row of the reference table, read from the bytes as the tool writes them.
import { ascii, kAmp, kGt, kLt, kReturn } from "./bytes";
import { Encoding, textOfBytes } from "./decode";

export const kSectionOpen = ascii("<div><a name='a_");
// Why a file that does not begin with a report's heading is not shown.
export const kNotAReport =
  "this file is not a report of Quorbel: it does not begin with the heading of a reference table.";
const kRowOpen = ascii("<div><a name='i_");

// One row of the reference table.
export interface Entry {
  readonly tag: string;
  readonly version: number;
  readonly count: number;
  readonly offset: number;
}

// The fixed parts of the lines.
const kBlank = ascii(" ");
const kCountOpen = ascii(" [");
const kAmpReference = ascii("&amp;");
const kGtReference = ascii("&gt;");
const kLtReference = ascii("&lt;");
const kLinkText = ascii("'> 0x");
const kRowNumber = ascii("'></a><b>#");
const kHeadingMiddle = ascii("'></a><h3>0x");
const kDash = ascii("-");
const kRowEnd = ascii("</a></div>\n");
const kRowTag = ascii("</b> ");
const kRowLink = ascii("] <a href='#a_");
const kHeadingEnd = ascii("]</h3>\n");
export const kSectionClose = ascii("</div>\n");

// Plain tags read so far, by their four bytes: most repeat.
const kTags = new Map<number, string>();
// Tag bytes that read as themselves in any encoding (NUL, which the parser
// drops, aside): never '<' or '>', which end a tag.
const kPlainTag = (byte: number) => byte < 0x80 && byte !== kAmp && byte !== kReturn && byte !== kLt && byte !== kGt;

export class Reader {
  at: number;
  constructor(
    readonly bytes: Uint8Array,
    at: number,
  ) {
    this.at = at;
  }
  literal(text: Uint8Array): boolean {
    const bytes = this.bytes;
    const at = this.at;
    const length = text.length;
    if (at + length > bytes.length) return false;
    for (let i = 0; i < length; i++) if (bytes[at + i] !== text[i]) return false;
    this.at = at + length;
    return true;
  }
  // Digits of base 10 or 16 (lowercase), no leading zeros; -1 when absent.
  number(base: 10 | 16): number {
    const bytes = this.bytes;
    const from = this.at;
    const last = Math.min(bytes.length, from + 10);
    let at = from;
    let value = 0;
    for (; at < last; at++) {
      const byte = bytes[at];
      let digit: number;
      if (byte >= 0x30 && byte <= 0x39) digit = byte - 0x30;
      else if (base === 16 && byte >= 0x61 && byte <= 0x66) digit = byte - 0x61 + 10;
      else break;
      value = value * base + digit;
    }
    this.at = at;
    const length = at - from;
    if (length === 0 || (length > 1 && bytes[from] === 0x30) || value > 0xffffffff) return -1;
    return value;
  }
  // A tag: four file bytes, each written raw or as &amp; &lt; &gt;.
  tag(encoding: Encoding): string | null {
    const from = this.at;
    for (let i = 0; i < 4; i++) {
      const byte = this.bytes[this.at];
      if (this.at >= this.bytes.length || byte === kLt || byte === kGt) return null;
      if (byte !== kAmp) this.at++;
      else if (!this.literal(kAmpReference) && !this.literal(kLtReference) && !this.literal(kGtReference)) return null;
    }
    const bytes = this.bytes;
    if (this.at - from === 4) {
      const tag = plainTag(bytes, from);
      if (tag !== null) return tag;
    }
    return textOfBytes(bytes, from, this.at, encoding);
  }
}

// The last plain tag read: rows and headings mostly repeat it.
// (Four NULs to begin with, whose tag is empty.)
let lastKey = 0;
let lastTag = "";

// The tag of four raw bytes at `at`, when each reads as itself; else null.
function plainTag(bytes: Uint8Array, at: number): string | null {
  const key = viewOf(bytes).getInt32(at, true);
  if (key === lastKey) return lastTag;
  const b0 = bytes[at];
  const b1 = bytes[at + 1];
  const b2 = bytes[at + 2];
  const b3 = bytes[at + 3];
  if (!(kPlainTag(b0) && kPlainTag(b1) && kPlainTag(b2) && kPlainTag(b3))) return null;
  let tag = kTags.get(key);
  if (tag === undefined) {
    tag = String.fromCharCode(b0, b1, b2, b3).replace(/\0/g, "");
    if (kTags.size >= 4096) kTags.clear();
    kTags.set(key, tag);
  }
  lastKey = key;
  lastTag = tag;
  return tag;
}

export interface Heading {
  offset: number;
  tag: string;
  count: number;
}

// `<div><a name='a_X'></a><h3>0xX TAG [C]</h3>\n`
export function readHeading(reader: Reader, encoding: Encoding): Heading | null {
  if (!reader.literal(kSectionOpen)) return null;
  const offset = reader.number(16);
  if (offset < 0 || !reader.literal(kHeadingMiddle) || reader.number(16) !== offset) return null;
  if (!reader.literal(kBlank)) return null;
  const tag = reader.tag(encoding);
  if (tag === null || !reader.literal(kCountOpen)) return null;
  const count = reader.number(10);
  if (count < 0 || !reader.literal(kHeadingEnd)) return null;
  return { offset, tag, count };
}

// `<div><a name='i_K'></a><b>#K</b> TAG-V [C] <a href='#a_X'> 0xX</a></div>\n`
export function readRow(reader: Reader, index: number, encoding: Encoding): Entry | null {
  if (!reader.literal(kRowOpen) || reader.number(10) !== index) return null;
  if (!reader.literal(kRowNumber) || reader.number(10) !== index || !reader.literal(kRowTag)) return null;
  const tag = reader.tag(encoding);
  if (tag === null || !reader.literal(kDash)) return null;
  const version = reader.number(10);
  if (version < 0 || !reader.literal(kCountOpen)) return null;
  const count = reader.number(10);
  if (count < 0 || !reader.literal(kRowLink)) return null;
  const offset = reader.number(16);
  if (offset < 0 || !reader.literal(kLinkText) || reader.number(16) !== offset) return null;
  if (!reader.literal(kRowEnd)) return null;
  return { tag, version, count, offset };
}

// The fields of a row or heading, filled in place by the fast readers so
// that reading one allocates nothing.
export class Line {
  tag = "";
  version = 0;
  count = 0;
  offset = 0;
}

// The bytes a row or heading with a plain tag takes at most, and one more.
const kLongestLine = 160;

// The value of the digits the last call of `decimalEnd` or `hexEnd` read.
let digitsValue = 0;

// Where the decimal digits at `at` end, as `Reader.number(10)` reads
// them; -1 when it would refuse them.
function decimalEnd(bytes: Uint8Array, at: number): number {
  let digit = bytes[at] - 0x30;
  if (digit >>> 0 > 9) return -1;
  let value = digit;
  const last = at + 10;
  for (at++; at < last; at++) {
    digit = bytes[at] - 0x30;
    if (digit >>> 0 > 9) break;
    if (value === 0) return -1;
    value = value * 10 + digit;
  }
  if (value > 0xffffffff) return -1;
  digitsValue = value;
  return at;
}

// Where the lowercase hexadecimal digits at `at` end, as
// `Reader.number(16)` reads them; -1 when it would refuse them.
function hexEnd(bytes: Uint8Array, at: number): number {
  const from = at;
  const last = at + 10;
  let value = 0;
  for (; at < last; at++) {
    const byte = bytes[at];
    if (byte >= 0x30 && byte <= 0x39) value = value * 16 + byte - 0x30;
    else if (byte >= 0x61 && byte <= 0x66) value = value * 16 + byte - 0x57;
    else break;
  }
  if (at === from || (at - from > 1 && bytes[from] === 0x30) || value > 0xffffffff) return -1;
  digitsValue = value;
  return at;
}

// A literal of 4 to 16 bytes, compared four bytes at a time: as the four
// little-endian 32-bit words at 0, 4, 8 and 12, each moved back to end
// within the literal when it is shorter (so that they overlap or repeat).
class Literal {
  readonly length: number;
  readonly word0: number;
  readonly word1: number;
  readonly word2: number;
  readonly word3: number;
  readonly at1: number;
  readonly at2: number;
  readonly at3: number;
  constructor(bytes: Uint8Array) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.length);
    this.length = bytes.length;
    this.at1 = Math.min(4, bytes.length - 4);
    this.at2 = Math.min(8, bytes.length - 4);
    this.at3 = bytes.length - 4;
    this.word0 = view.getInt32(0, true);
    this.word1 = view.getInt32(this.at1, true);
    this.word2 = view.getInt32(this.at2, true);
    this.word3 = view.getInt32(this.at3, true);
  }
}

const kRowOpenWords = new Literal(kRowOpen);
const kRowNumberWords = new Literal(kRowNumber);
const kRowTagWords = new Literal(kRowTag);
const kRowLinkWords = new Literal(kRowLink);
const kLinkTextWords = new Literal(kLinkText);
const kRowEndWords = new Literal(kRowEnd);
const kSectionOpenWords = new Literal(kSectionOpen);
const kHeadingMiddleWords = new Literal(kHeadingMiddle);
const kHeadingEndWords = new Literal(kHeadingEnd);
const kSectionCloseWords = new Literal(kSectionClose);
const kCountOpenHalf = kCountOpen[0] | (kCountOpen[1] << 8);

// Where `text` ends when it stands at `at` (within bounds); else -1.
function literalEnd(view: DataView, at: number, text: Literal): number {
  return view.getInt32(at, true) === text.word0 &&
    view.getInt32(at + text.at1, true) === text.word1 &&
    view.getInt32(at + text.at2, true) === text.word2 &&
    view.getInt32(at + text.at3, true) === text.word3
    ? at + text.length
    : -1;
}

// Where " [" ends when it stands at `at`; else -1.
function countOpenEnd(view: DataView, at: number): number {
  return view.getUint16(at, true) === kCountOpenHalf ? at + 2 : -1;
}

// A view of the bytes the fast readers read last: made once for each part.
let view: DataView = new DataView(new ArrayBuffer(0));
let viewed: Uint8Array | null = null;

function viewOf(bytes: Uint8Array): DataView {
  if (viewed !== bytes) {
    view = new DataView(bytes.buffer, bytes.byteOffset, bytes.length);
    viewed = bytes;
  }
  return view;
}

// The fast path of `readRow` for a row with a plain tag, far enough from
// the end of `bytes`: where the row ends, its fields in `line`; -1 where
// it does not apply, and then `readRow` decides.
export function scanRow(bytes: Uint8Array, at: number, index: number, line: Line): number {
  if (at + kLongestLine > bytes.length) return -1;
  const view = viewOf(bytes);
  at = literalEnd(view, at, kRowOpenWords);
  if (at < 0 || (at = decimalEnd(bytes, at)) < 0 || digitsValue !== index) return -1;
  if ((at = literalEnd(view, at, kRowNumberWords)) < 0) return -1;
  if ((at = decimalEnd(bytes, at)) < 0 || digitsValue !== index) return -1;
  if ((at = literalEnd(view, at, kRowTagWords)) < 0) return -1;
  const tag = plainTag(bytes, at);
  if (tag === null || bytes[at + 4] !== kDash[0]) return -1;
  if ((at = decimalEnd(bytes, at + 5)) < 0) return -1;
  const version = digitsValue;
  if ((at = countOpenEnd(view, at)) < 0 || (at = decimalEnd(bytes, at)) < 0) return -1;
  const count = digitsValue;
  if ((at = literalEnd(view, at, kRowLinkWords)) < 0 || (at = hexEnd(bytes, at)) < 0) return -1;
  const offset = digitsValue;
  if ((at = literalEnd(view, at, kLinkTextWords)) < 0) return -1;
  if ((at = hexEnd(bytes, at)) < 0 || digitsValue !== offset) return -1;
  if ((at = literalEnd(view, at, kRowEndWords)) < 0) return -1;
  line.tag = tag;
  line.version = version;
  line.count = count;
  line.offset = offset;
  return at;
}

// Where a section's close ("</div>" and its newline) ends when it stands at
// `at`; else -1.
export function closeEnd(bytes: Uint8Array, at: number): number {
  if (at + kSectionClose.length > bytes.length) return -1;
  return literalEnd(viewOf(bytes), at, kSectionCloseWords);
}

// The fast path of `readHeading`, as `scanRow` is of `readRow`.
export function scanHeading(bytes: Uint8Array, at: number, line: Heading): number {
  if (at + kLongestLine > bytes.length) return -1;
  const view = viewOf(bytes);
  if ((at = literalEnd(view, at, kSectionOpenWords)) < 0 || (at = hexEnd(bytes, at)) < 0) return -1;
  const offset = digitsValue;
  if ((at = literalEnd(view, at, kHeadingMiddleWords)) < 0) return -1;
  if ((at = hexEnd(bytes, at)) < 0 || digitsValue !== offset || bytes[at] !== kBlank[0]) return -1;
  const tag = plainTag(bytes, at + 1);
  if (tag === null || (at = countOpenEnd(view, at + 5)) < 0) return -1;
  if ((at = decimalEnd(bytes, at)) < 0 || (at = literalEnd(view, at, kHeadingEndWords)) < 0) return -1;
  line.tag = tag;
  line.count = digitsValue;
  line.offset = offset;
  return at;
}
