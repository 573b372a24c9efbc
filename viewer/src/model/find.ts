// Find over the report, a part at a time as far as it is indexed: the query
// is written as the report writes text (& < > as character references, in
// the report's encoding) and searched in the raw bytes, ASCII letters in
// either case unless the case must match. A match must begin in text, not
// inside a tag or a character reference. A field line's label and value
// match across its markup: "Version = 23" and "= 23" find
// "<b>Version = </b>23", "Magic: MD33" and ": MD33" find
// "<b>Magic:</b> MD33", "#3 SEQS" finds "<b>#3</b> SEQS".
import { Finder, inReference, kGt, kLt } from "./bytes";
import { Encoding, encodedText, parsedText, rawText } from "./decode";
import type { Report } from "./report";
import type { Pass } from "./source";

export const kListedMatches = 500;
// The bytes searched at a time, and looked back on for a tag's start.
const kStepBytes = 1 << 20;
const kMarkupReach = 64;

export interface Match {
  readonly offset: number;
  readonly length: number;
  // The section's key, -1 for the outer section.
  readonly section: number;
}

function escaped(query: string): string {
  return query.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
}

// True when `text` ends in `tail`, or is the end of it (a query may begin
// inside a label).
function endsIn(text: string, tail: string): boolean {
  return text.endsWith(tail) || tail.endsWith(text);
}

// The places in `text` where the report may close a bold label, so that the
// query's text runs on across "</b>": after a field's " = " or " = {", and
// before a blank after a field's ":", an animated field's "] " or a table
// row's "#N". A query that ends there is found whole by its plain form.
function boldEnds(text: string): number[] {
  const ends: number[] = [];
  for (let at = 1; at < text.length; at++) {
    const before = text.slice(0, at);
    const label = endsIn(before, " = ") || endsIn(before, " = {");
    const named = text[at] === " " && (endsIn(before, ":") || endsIn(before, "] ") || /(^|#)\d+$/.test(before));
    if (label || named) ends.push(at);
  }
  return ends;
}

// The byte forms a query can take in the report: its text as it stands, and
// with a bold label closed at one of the places where one can close. No two
// forms match at one offset, since the query's text holds no '<'.
function queryForms(query: string, encoding: Encoding): Uint8Array[] {
  const text = escaped(query);
  const texts = [text, ...boldEnds(text).map((at) => `${text.slice(0, at)}</b>${text.slice(at)}`)];
  const forms: Uint8Array[] = [];
  for (const form of texts) {
    const bytes = encodedText(form, encoding);
    if (bytes && bytes.length > 0) forms.push(bytes);
  }
  return forms;
}

// True when `at` lies inside a tag or a character reference.
function inMarkup(bytes: Uint8Array, at: number): boolean {
  for (let back = 1; back <= kMarkupReach && at - back >= 0; back++) {
    const byte = bytes[at - back];
    if (byte === kGt) break;
    if (byte === kLt) return true;
  }
  return inReference(bytes, at);
}

// Matches of forms in bytes[from - base, to - base), in report order.
function matchesIn(bytes: Uint8Array, base: number, from: number, to: number, finders: Finder[]) {
  const found: { offset: number; length: number }[] = [];
  for (const finder of finders) {
    const last = Math.min(bytes.length, to - base + finder.length - 1);
    for (let at = finder.next(bytes, from - base, last); at >= 0; at = finder.next(bytes, at + 1, last)) {
      if (!inMarkup(bytes, at)) found.push({ offset: base + at, length: finder.length });
    }
  }
  return found.sort((a, b) => a.offset - b.offset);
}

// One search, run a step at a time.
export class FindRun {
  total = 0;
  // Bytes searched: matches that begin before this offset are counted.
  searched = 0;
  done = false;
  private listed = 0;
  private readonly finders: Finder[];
  private readonly longest: number;

  // `pass` reads the report from its start; `onMore` runs once it has read
  // on, when a step had to wait for it.
  constructor(
    private readonly report: Report,
    query: string,
    exactCase: boolean,
    private readonly pass: Pass,
    private readonly onMore: () => void = () => {},
  ) {
    this.finders = queryForms(query, report.index.head!.encoding).map((form) => new Finder(form, !exactCase));
    this.longest = Math.max(0, ...this.finders.map((finder) => finder.length));
    this.done = this.finders.length === 0;
  }

  // Searches the next part indexed; returns the matches to list (the first
  // kListedMatches in all), or null when nothing more is indexed yet.
  step(): Match[] | null {
    const { source, index } = this.report;
    const ready = index.done ? source.size : Math.max(0, index.indexed - this.longest);
    if (this.done || this.searched >= ready) {
      if (index.done && this.searched >= ready) this.done = true;
      return this.done ? [] : null;
    }
    const from = this.searched;
    const to = Math.min(ready, from + kStepBytes);
    const base = Math.max(0, from - kMarkupReach);
    const end = Math.min(source.size, to + this.longest);
    const pass = this.pass;
    if (pass.busy) return null;
    if (pass.available < end && !pass.complete) {
      void pass.fill(base).then(this.onMore);
      return null;
    }
    const bytes = pass.read(base, end);
    const found = matchesIn(bytes, base, from, to, this.finders);
    this.total += found.length;
    this.searched = to;
    if (index.done && to >= source.size) this.done = true;
    const list: Match[] = [];
    for (const { offset, length } of found) {
      if (this.listed >= kListedMatches) break;
      this.listed++;
      list.push({ offset, length, section: this.report.sectionAt(offset) });
    }
    return list;
  }
}

// A line of text around a match, for the list of matches, from the bytes
// of its section around it.
export function matchContext(report: Report, match: Match): { before: string; text: string; after: string } {
  const section = report.section(match.section);
  const start = section ? section.start : 0;
  const end = section ? section.end : report.source.size;
  const from = Math.max(start, match.offset - 64);
  const to = Math.min(end, match.offset + match.length + 60);
  const bytes = report.source.read(from, to);
  const encoding = report.index.head!.encoding;
  const text = (a: number, b: number) => contextText(rawText(bytes, a - from, b - from, encoding));
  return {
    before: text(from, match.offset).slice(-24),
    text: text(match.offset, match.offset + match.length),
    after: text(match.offset + match.length, to),
  };
}

// Raw text without its markup (a tag cut at either end dropped), a line
// break as a space.
function contextText(raw: string): string {
  return parsedText(
    raw
      .replace(/^[^<]*>/, "")
      .replace(/<\/br>/g, " ")
      .replace(/<[^>]*>/g, "")
      .replace(/<[^>]*$/, ""),
  ).replace(/\s+/g, " ");
}
