// Find over the model: the query is written as the report writes text
// (& < > as character references, in the report's encoding) and searched in
// the raw bytes. A match must begin in text, not inside a tag or a character
// reference. A field line's label and value match across its markup:
// "Version = 23" finds "<b>Version = </b>23", "Magic: MD33" finds
// "<b>Magic:</b> MD33".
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

// The byte forms a query can take in the report.
function Forms(query: string, model: ReportModel): Uint8Array[] {
  const escaped = Escaped(query);
  const texts = new Set([escaped]);
  // A query that ends in the label's " = " is found whole by its own form.
  const equals = escaped.indexOf(" = ");
  if (equals >= 0 && equals + 3 < escaped.length) texts.add(escaped.replace(" = ", " = </b>"));
  const colon = escaped.indexOf(": ");
  if (colon > 0) texts.add(`${escaped.slice(0, colon)}:</b>${escaped.slice(colon + 1)}`);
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
