// The document model: the report's bytes, held once, and an index of its
// grammar made by one pass: the outer section's heading, the index rows,
// every block's section and the pieces that each section is shown in.
import { Ascii, BytesAt, Finder, kAmp, kGt, kLt } from "./bytes";
import { Encoding, SniffEncoding, TextOfBytes } from "./decode";
import { PieceStarts } from "./pieces";

// One row of the reference table.
export interface Entry {
  readonly tag: string;
  readonly version: number;
  readonly count: number;
  readonly offset: number;
}

// A section in report order: -1 is the outer section (heading and index
// rows), 0, 1, 2... the entries' sections. Its bytes are [start, end); each
// piece runs from one of `pieces` to the next (the last to `end`).
export interface Section {
  readonly key: number;
  readonly name: string;
  readonly start: number;
  readonly end: number;
  readonly pieces: number[];
  // Pieces that sit inside an open <span> at their start.
  readonly inSpan: boolean[];
}

// Where the report stopped making sense, shown beside what could be read.
export interface Stop {
  readonly offset: number;
  readonly reason: string;
}

export class NotAReport extends Error {}

export const kNotAReport = "this file is not a report of Quorbel: it does not begin with the " +
                           "heading of a reference table.";

export const kRowsPerPiece = 256;

export interface ReportModel {
  readonly bytes: Uint8Array;
  readonly encoding: Encoding;
  readonly magic: string;
  readonly tableOffset: number;
  readonly entries: Entry[];
  readonly sections: Section[];
  // Byte offset of each index row, then the end of the last row.
  readonly rowStarts: Float64Array;
  readonly stop: Stop | null;
}

const kSectionOpen = Ascii("<div><a name='a_");
export const kReportStart = kSectionOpen;

// True when `head`, the first bytes of a file, begin as every report does.
export function BeginsAsReport(head: Uint8Array): boolean {
  return BytesAt(head, 0, kReportStart);
}
const kRowOpen = Ascii("<div><a name='i_");
const kSectionClose = Ascii("</div>\n");
const kSectionEnd = new Finder(kSectionClose);

const kLiterals = new Map<string, Uint8Array>();

class Reader {
  at: number;
  constructor(readonly bytes: Uint8Array, at: number) {
    this.at = at;
  }
  Literal(text: Uint8Array): boolean {
    if (!BytesAt(this.bytes, this.at, text)) return false;
    this.at += text.length;
    return true;
  }
  Text(text: string): boolean {
    let bytes = kLiterals.get(text);
    if (!bytes) kLiterals.set(text, (bytes = Ascii(text)));
    return this.Literal(bytes);
  }
  // Digits of base 10 or 16 (lowercase), no leading zeros; -1 when absent.
  Number(base: 10 | 16): number {
    const from = this.at;
    let value = 0;
    for (;;) {
      const byte = this.bytes[this.at];
      let digit = -1;
      if (byte >= 0x30 && byte <= 0x39) digit = byte - 0x30;
      else if (base === 16 && byte >= 0x61 && byte <= 0x66) digit = byte - 0x61 + 10;
      if (digit < 0 || this.at - from >= 10) break;
      value = value * base + digit;
      this.at++;
    }
    const length = this.at - from;
    if (length === 0 || (length > 1 && this.bytes[from] === 0x30) || value > 0xffffffff) return -1;
    return value;
  }
  // A tag: four file bytes, each written raw or as &amp; &lt; &gt;.
  Tag(encoding: Encoding): string | null {
    const from = this.at;
    for (let i = 0; i < 4; i++) {
      const byte = this.bytes[this.at];
      if (this.at >= this.bytes.length || byte === kLt || byte === kGt) return null;
      if (byte !== kAmp) this.at++;
      else if (!this.Text("&amp;") && !this.Text("&lt;") && !this.Text("&gt;")) return null;
    }
    return TextOfBytes(this.bytes, from, this.at, encoding);
  }
}

interface Heading {
  offset: number;
  tag: string;
  count: number;
}

// `<div><a name='a_X'></a><h3>0xX TAG [C]</h3>\n`
function ReadHeading(reader: Reader, encoding: Encoding): Heading | null {
  if (!reader.Literal(kSectionOpen)) return null;
  const offset = reader.Number(16);
  if (offset < 0 || !reader.Text("'></a><h3>0x") || reader.Number(16) !== offset) return null;
  if (!reader.Text(" ")) return null;
  const tag = reader.Tag(encoding);
  if (tag === null || !reader.Text(" [")) return null;
  const count = reader.Number(10);
  if (count < 0 || !reader.Text("]</h3>\n")) return null;
  return { offset, tag, count };
}

// `<div><a name='i_K'></a><b>#K</b> TAG-V [C] <a href='#a_X'> 0xX</a></div>\n`
function ReadRow(reader: Reader, index: number, encoding: Encoding): Entry | null {
  if (!reader.Literal(kRowOpen) || reader.Number(10) !== index) return null;
  if (!reader.Text("'></a><b>#") || reader.Number(10) !== index || !reader.Text("</b> ")) return null;
  const tag = reader.Tag(encoding);
  if (tag === null || !reader.Text("-")) return null;
  const version = reader.Number(10);
  if (version < 0 || !reader.Text(" [")) return null;
  const count = reader.Number(10);
  if (count < 0 || !reader.Text("] <a href='#a_")) return null;
  const offset = reader.Number(16);
  if (offset < 0 || !reader.Text("'> 0x") || reader.Number(16) !== offset) return null;
  if (!reader.Text("</a></div>\n")) return null;
  return { tag, version, count, offset };
}

function Hex(value: number): string {
  return value.toString(16);
}

// Indexes `bytes`. Throws NotAReport when the file does not begin as a
// report of this tool; a report damaged further on gives what could be read
// and a Stop.
export function IndexReport(bytes: Uint8Array): ReportModel {
  const encoding = SniffEncoding(bytes);
  const reader = new Reader(bytes, 0);
  const outer = ReadHeading(reader, encoding);
  if (outer === null) {
    throw new NotAReport(kNotAReport);
  }
  let stop: Stop | null = null;
  const entries: Entry[] = [];
  const rowStarts: number[] = [];
  for (let index = 0; index < outer.count; index++) {
    const at = reader.at;
    const entry = ReadRow(reader, index, encoding);
    if (entry === null) {
      stop = { offset: at, reason: `index row ${index} of ${outer.count} is not a table row` };
      reader.at = at;
      break;
    }
    rowStarts.push(at);
    entries.push(entry);
  }
  rowStarts.push(reader.at);

  const sections: Section[] = [];
  const rowPieces: number[] = [];
  for (let row = 0; row < entries.length; row += kRowsPerPiece) rowPieces.push(row === 0 ? 0 : rowStarts[row]);
  if (rowPieces.length === 0) rowPieces.push(0);
  sections.push({ key: -1, name: `a_${Hex(outer.offset)}`, start: 0, end: reader.at, pieces: rowPieces,
                  inSpan: rowPieces.map(() => false) });

  for (let key = 0; stop === null && key < entries.length; key++) {
    const start = reader.at;
    const entry = entries[key];
    const heading = ReadHeading(reader, encoding);
    if (heading === null && bytes.length - start < 80 && bytes.indexOf(0x0a, start) < 0) {
      stop = { offset: bytes.length, reason: `the report ends in the heading of entry ${key}` };
      break;
    }
    if (heading === null || heading.offset !== entry.offset || heading.tag !== entry.tag ||
        heading.count !== entry.count) {
      stop = { offset: start, reason: `the section of entry ${key} (${entry.tag} at 0x${Hex(entry.offset)}) ` +
                                      "does not begin with its heading" };
      break;
    }
    const bodyStart = reader.at;
    // A body holds no "</div>": the first one closes the section.
    const close = kSectionEnd.Next(bytes, bodyStart);
    const end = close < 0 ? bytes.length : close + kSectionClose.length - 1;
    if (close < 0) {
      stop = { offset: bytes.length, reason: `the report ends inside the section of entry ${key}` };
    } else if (key + 1 < entries.length && !BytesAt(bytes, end + 1, kSectionOpen)) {
      stop = { offset: end + 1, reason: `what follows the section of entry ${key} is not a section` };
    }
    const { starts, inSpan } = PieceStarts(bytes, start, bodyStart, end);
    sections.push({ key, name: `a_${Hex(entry.offset)}`, start, end, pieces: starts, inSpan });
    reader.at = end + 1;
  }
  if (stop === null && !(reader.at + kSectionClose.length === bytes.length && BytesAt(bytes, reader.at, kSectionClose))) {
    stop = { offset: reader.at, reason: "the reference table's section is not closed where the report ends" };
  }
  return { bytes, encoding, magic: outer.tag, tableOffset: outer.offset, entries, sections,
           rowStarts: Float64Array.from(rowStarts), stop };
}

// The section that holds `offset`, by binary search over section starts.
export function SectionAt(model: ReportModel, offset: number): number {
  const sections = model.sections;
  let low = 0;
  let high = sections.length - 1;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (sections[middle].start <= offset) low = middle;
    else high = middle - 1;
  }
  return low;
}

// The piece of `section` that holds `offset`.
export function PieceAt(section: Section, offset: number): number {
  const pieces = section.pieces;
  let low = 0;
  let high = pieces.length - 1;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (pieces[middle] <= offset) low = middle;
    else high = middle - 1;
  }
  return low;
}

export function PieceEnd(section: Section, piece: number): number {
  return piece + 1 < section.pieces.length ? section.pieces[piece + 1] : section.end;
}
