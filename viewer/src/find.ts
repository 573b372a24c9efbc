// Find over the model: the query is written as the report writes text
// (& < > as character references, in the report's encoding) and searched in
// the raw bytes. A match must begin in text, not inside a tag or a character
// reference. A field line's label and value match across its markup:
// "Version = 23" and "= 23" find "<b>Version = </b>23", "Magic: MD33" and
// ": MD33" find "<b>Magic:</b> MD33", "#3 SEQS" finds "<b>#3</b> SEQS".
import { Finder, InReference, kGt, kLt } from "./bytes";
import { EncodedText, ParsedText, RawText } from "./decode";
import { ReportModel, SectionAt } from "./report_model";

export const kListedMatches = 500;

export interface Match {
  readonly offset: number;
  readonly length: number;
  readonly section: number;
}

export interface FindResult {
  readonly total: number;
  readonly matches: Match[];
}

function Escaped(query: string): string {
  return query.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
}

// True when `text` ends in `tail`, or is the end of it (a query may begin
// inside a label).
function EndsIn(text: string, tail: string): boolean {
  return text.endsWith(tail) || tail.endsWith(text);
}

// The places in `text` where the report may close a bold label, so that the
// query's text runs on across "</b>": after a field's " = " or " = {", and
// before a blank after a field's ":", an animated field's "] " or a table
// row's "#N". A query that ends there is found whole by its plain form.
function BoldEnds(text: string): number[] {
  const ends: number[] = [];
  for (let at = 1; at < text.length; at++) {
    const before = text.slice(0, at);
    const label = EndsIn(before, " = ") || EndsIn(before, " = {");
    const named = text[at] === " " && (EndsIn(before, ":") || EndsIn(before, "] ") || /(^|#)\d+$/.test(before));
    if (label || named) ends.push(at);
  }
  return ends;
}

// The byte forms a query can take in the report: its text as it stands, and
// with a bold label closed at one of the places where one can close. No two
// forms match at one offset, since the query's text holds no '<'.
function Forms(query: string, model: ReportModel): Uint8Array[] {
  const escaped = Escaped(query);
  const texts = [escaped, ...BoldEnds(escaped).map((at) => `${escaped.slice(0, at)}</b>${escaped.slice(at)}`)];
  const forms: Uint8Array[] = [];
  for (const text of texts) {
    const bytes = EncodedText(text, model.encoding);
    if (bytes && bytes.length > 0) forms.push(bytes);
  }
  return forms;
}

// True when `at` lies inside a tag or a character reference.
function InMarkup(bytes: Uint8Array, at: number): boolean {
  for (let back = 1; back <= 64 && at - back >= 0; back++) {
    const byte = bytes[at - back];
    if (byte === kGt) break;
    if (byte === kLt) return true;
  }
  return InReference(bytes, at);
}

export function Find(model: ReportModel, query: string): FindResult {
  const bytes = model.bytes;
  const found: { offset: number; length: number }[] = [];
  let total = 0;
  for (const form of Forms(query, model)) {
    const finder = new Finder(form);
    let listed = 0;
    for (let at = finder.Next(bytes, 0); at >= 0; at = finder.Next(bytes, at + 1)) {
      if (InMarkup(bytes, at)) continue;
      total++;
      if (listed++ < kListedMatches) found.push({ offset: at, length: form.length });
    }
  }
  found.sort((a, b) => a.offset - b.offset);
  const matches = found.slice(0, kListedMatches)
    .map(({ offset, length }) => ({ offset, length, section: SectionAt(model, offset) }));
  return { total, matches };
}

// A line of text around a match, for the list of matches.
export function Context(model: ReportModel, match: Match): { before: string; text: string; after: string } {
  const section = model.sections[match.section];
  const Text = (from: number, to: number) => {
    const raw = RawText(model.bytes, Math.max(section.start, from), Math.min(section.end, to), model.encoding);
    return ParsedText(raw.replace(/^[^<]*>/, "").replace(/<\/br>/g, " ").replace(/<[^>]*>/g, "")
      .replace(/<[^>]*$/, "")).replace(/\s+/g, " ");
  };
  return {
    before: Text(match.offset - 64, match.offset).slice(-24),
    text: Text(match.offset, match.offset + match.length),
    after: Text(match.offset + match.length, match.offset + match.length + 60),
  };
}
