// The fixed lines of a report's grammar: a section's heading and an index
// row of the reference table, read from the bytes as the tool writes them.
import { ascii, kAmp, kGt, kLt, kReturn } from "./bytes";
import { Encoding, textOfBytes } from "./decode";

export const kSectionOpen = ascii("<div><a name='a_");
export const kRowOpen = ascii("<div><a name='i_");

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

// Plain tags read so far, by their four bytes: most repeat.
const kTags = new Map<number, string>();
// Tag bytes that read as themselves in any encoding (NUL, which the parser
// drops, aside).
const kPlainTag = (byte: number) => byte < 0x80 && byte !== kAmp && byte !== kReturn;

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
    if (this.at - from !== 4) return textOfBytes(bytes, from, this.at, encoding);
    const key = (bytes[from] | (bytes[from + 1] << 8) | (bytes[from + 2] << 16) | (bytes[from + 3] << 24)) >>> 0;
    let tag = kTags.get(key);
    if (tag === undefined) {
      if (!(
        kPlainTag(bytes[from]) &&
        kPlainTag(bytes[from + 1]) &&
        kPlainTag(bytes[from + 2]) &&
        kPlainTag(bytes[from + 3])
      )) {
        return textOfBytes(bytes, from, this.at, encoding);
      }
      tag = String.fromCharCode(bytes[from], bytes[from + 1], bytes[from + 2], bytes[from + 3]).replace(/\0/g, "");
      if (kTags.size >= 4096) kTags.clear();
      kTags.set(key, tag);
    }
    return tag;
  }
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
