// The document model: the report's bytes, held once, and an index of its
// grammar made by one pass: the outer section's heading, the index rows,
// every block's section and the pieces that each section is shown in.
import { Ascii, BytesAt, Finder } from "./bytes";
import { Encoding, SniffEncoding } from "./decode";
import { PieceStarts } from "./pieces";
import { kSectionOpen, ReadHeading, ReadRow, Reader } from "./report_grammar";
import { LastAtMost } from "./sorted";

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
  readonly tableOffset: number;
  readonly entries: Entry[];
  readonly sections: Section[];
  readonly stop: Stop | null;
}

export const kReportStart = kSectionOpen;

// True when `head`, the first bytes of a file, begin as every report does.
export function BeginsAsReport(head: Uint8Array): boolean {
  return BytesAt(head, 0, kReportStart);
}
const kSectionClose = Ascii("</div>\n");
const kSectionEnd = new Finder(kSectionClose);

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

  const sections: Section[] = [];
  const rowPieces = [0];
  for (let row = kRowsPerPiece; row < entries.length; row += kRowsPerPiece) rowPieces.push(rowStarts[row]);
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
  if (stop === null) {
    const after = reader.at + kSectionClose.length;
    if (!BytesAt(bytes, reader.at, kSectionClose)) {
      stop = { offset: reader.at, reason: "the reference table's section is not closed where the report ends" };
    } else if (after !== bytes.length) {
      stop = { offset: after, reason: "more follows the end of the reference table's section" };
    }
  }
  return { bytes, encoding, tableOffset: outer.offset, entries, sections, stop };
}

// The section that holds `offset`.
export function SectionAt(model: ReportModel, offset: number): number {
  const sections = model.sections;
  return LastAtMost(sections.length, offset, (index) => sections[index].start);
}

// The piece of `section` that holds `offset`.
export function PieceAt(section: Section, offset: number): number {
  const pieces = section.pieces;
  return LastAtMost(pieces.length, offset, (index) => pieces[index]);
}

export function PieceEnd(section: Section, piece: number): number {
  return piece + 1 < section.pieces.length ? section.pieces[piece + 1] : section.end;
}
