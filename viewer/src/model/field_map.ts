// The field map of a converted report, held on the page's side: it ties each
// line of the report to the bytes of the model it shows. The core hands it
// as 32-byte entries in report order (src/report/field_map.h tells their
// format). They are kept as Blobs of kBlobBytes, which the browser holds
// outside the page's memory, plus the part not yet full; what stays in
// memory is a small index per Blob, so that a lookup reads one Blob, or the
// few whose entries may hold a model byte.
import { kFormHidden, kFormShownAgain, kNoRow } from "./map_form";

export const kEntryBytes = 32;
export const kBlobBytes = 1 << 20;
const kEntriesPerBlob = kBlobBytes / kEntryBytes;

// A section's modelAt is its block's offset and its length the block's
// element count, as field_map.h gives them. An entry's text ends where the
// next entry's begins, hidden runs passed over (they have no text); the
// last's ends at the report's end, or at its own start while the map fills.
export interface FieldLine {
  readonly kind: "section" | "line";
  readonly form: number; // MapForm of field_map.h (1..10), 0 for a section
  readonly elementSize: number; // element size of an array line, else 0
  readonly record: number; // a line's record index (table row for a table entry)
  readonly reportAt: number; // where its text begins in the report
  readonly reportEnd: number; // where the next entry begins (its text ends before)
  readonly modelAt: number; // the first byte of the model it shows
  readonly length: number; // its byte length in the model
  readonly row: number; // the row a reference names, or that a table entry is; 0xFFFFFFFF else
  readonly sectionRow: number; // table row of its block (0xFFFFFFFF for the table's own section)
  readonly sectionTag: string; // the block's tag, as the report shows it
}

// One entry as stored, its section not yet resolved.
interface Entry {
  kind: number;
  form: number;
  elementSize: number;
  index: number;
  reportAt: number;
  modelAt: number;
  length: number;
  row: number;
}

function decode(view: DataView, at: number): Entry {
  return {
    kind: view.getUint8(at),
    form: view.getUint8(at + 1),
    elementSize: view.getUint16(at + 2, true),
    index: view.getUint32(at + 4, true),
    reportAt: view.getUint32(at + 8, true) + view.getUint32(at + 12, true) * 2 ** 32,
    modelAt: view.getUint32(at + 16, true) + view.getUint32(at + 20, true) * 2 ** 32,
    length: view.getUint32(at + 24, true),
    row: view.getUint32(at + 28, true),
  };
}

// A run of a part's entries whose lines and hidden runs lie in [low, high)
// of the model. A part starts one, and so does a section whose block lies
// before the run's bytes (a model's blocks, listed in file order, make
// none), and every kSegmentEntries entries, which bounds what a lookup scans.
const kSegmentEntries = 4096;
interface Segment {
  part: number;
  first: number; // its first entry within the part
  low: number;
  high: number;
}

// What the index keeps of a part (a Blob, or the part still filling).
interface Part {
  readonly firstReportAt: number;
  // The section in force at the part's start.
  readonly sectionRow: number;
  // The reportAt of its first entry that is no hidden run, if any: the end
  // of the text of the last such entry before it.
  firstShownAt: number;
  // The last entry before the part that is no hidden run, for a lookup that
  // lands on the part's leading hidden runs.
  readonly shownBefore: Entry | null;
}

export class FieldMap {
  private readonly blobs: Blob[] = [];
  private readonly parts: Part[] = [];
  private readonly segments: Segment[] = [];
  private readonly filling = new Uint8Array(kBlobBytes);
  private fillingSize = 0;
  private sectionRow = kNoRow;
  private lastShown: Entry | null = null;
  private reportSize: number | null = null;
  // The Blob read last, kept for the lookups that follow (selection moves by a line or a byte).
  private cached: { part: number; view: DataView } | null = null;

  // `tagOf(row)` is the tag that the report shows for table row `row`
  // (kNoRow: the table's own section).
  constructor(private readonly tagOf: (row: number) => string = () => "") {}

  get entries(): number {
    return this.blobs.length * kEntriesPerBlob + this.fillingSize / kEntryBytes;
  }

  // Whether end() was called: the map is whole.
  get ended(): boolean {
    return this.reportSize !== null;
  }

  // Whole 32-byte entries, as the core hands them; copied.
  add(entries: Uint8Array): void {
    if (this.reportSize !== null) throw new Error("the field map has ended");
    if (entries.length % kEntryBytes !== 0) throw new Error("a field map piece of part of an entry");
    const view = new DataView(entries.buffer, entries.byteOffset, entries.length);
    for (let at = 0; at < entries.length;) {
      if (this.fillingSize === 0) this.beginPart(decode(view, at));
      const count = Math.min(entries.length - at, kBlobBytes - this.fillingSize);
      let lastShown = -1;
      for (let entry = at; entry < at + count; entry += kEntryBytes) {
        this.note(view, entry, (this.fillingSize + entry - at) / kEntryBytes);
        if (shownEntry(view, entry / kEntryBytes)) lastShown = entry;
      }
      if (lastShown >= 0) this.lastShown = decode(view, lastShown);
      this.filling.set(entries.subarray(at, at + count), this.fillingSize);
      this.fillingSize += count;
      at += count;
      if (this.fillingSize === kBlobBytes) {
        this.blobs.push(new Blob([this.filling]));
        this.fillingSize = 0;
      }
    }
  }

  // The map is whole; `reportSize` is where the text of its last entry ends.
  end(reportSize: number): void {
    this.reportSize = reportSize;
  }

  // The entry whose text holds report byte `offset`: a line, or a section's
  // heading; never a hidden run. Reads one Blob at most.
  async lineAtReport(offset: number): Promise<FieldLine | null> {
    if (this.parts.length === 0 || offset < this.parts[0].firstReportAt) return null;
    if (this.reportSize !== null && offset >= this.reportSize) return null;
    const part = this.lastPartAtOrBefore(offset);
    const view = await this.read(part);
    const count = view.byteLength / kEntryBytes;
    // The last entry at or before `offset`, then back over hidden runs.
    let low = 0;
    let high = count;
    while (high - low > 1) {
      const middle = (low + high) >>> 1;
      if (reportAtOf(view, middle) <= offset) low = middle;
      else high = middle;
    }
    let at = low;
    while (at >= 0 && !shownEntry(view, at)) --at;
    if (at < 0) {
      const before = this.parts[part].shownBefore;
      if (!before) return null;
      const line = this.resolvedBefore(part, before);
      return offset < line.reportEnd ? line : null;
    }
    const line = this.resolve(part, view, at);
    return offset < line.reportEnd ? line : null;
  }

  // The entry whose bytes hold model byte `offset`: a line, one of another
  // form before one of bytes shown in full elsewhere too (kFormShownAgain);
  // where no line shows the byte, the hidden run (kFormHidden) that holds
  // it. Null for a byte in no entry (a gap between blocks, the header's
  // padding). Reads the Blobs whose segments span the byte, in report
  // order, until one holds a shown line: for a model whose blocks lie in
  // table order and apart, at most two (a record cut by a Blob's end).
  async lineAtModel(offset: number): Promise<FieldLine | null> {
    let shownAgain: FieldLine | null = null;
    let hidden: FieldLine | null = null;
    for (let s = 0; s < this.segments.length; ++s) {
      const segment = this.segments[s];
      if (offset < segment.low || offset >= segment.high) continue;
      const view = await this.read(segment.part);
      const next = this.segments[s + 1];
      const end = next && next.part === segment.part ? next.first : view.byteLength / kEntryBytes;
      for (let at = segment.first; at < end; ++at) {
        const base = at * kEntryBytes;
        if (view.getUint8(base) !== 2) continue;
        const modelAt = view.getUint32(base + 16, true) + view.getUint32(base + 20, true) * 2 ** 32;
        if (offset < modelAt || offset >= modelAt + view.getUint32(base + 24, true)) continue;
        const form = view.getUint8(base + 1);
        if (form === kFormHidden) hidden ??= this.resolve(segment.part, view, at);
        else if (form === kFormShownAgain) shownAgain ??= this.resolve(segment.part, view, at);
        else return this.resolve(segment.part, view, at);
      }
    }
    return shownAgain ?? hidden;
  }

  private beginPart(first: Entry): void {
    this.parts.push({
      firstReportAt: first.reportAt,
      sectionRow: this.sectionRow,
      firstShownAt: Infinity,
      shownBefore: this.lastShown,
    });
    this.segments.push({ part: this.parts.length - 1, first: 0, low: Infinity, high: -Infinity });
  }

  // Brings the index up to the entry at byte `at` of `view`, entry `index` of the part filling.
  private note(view: DataView, at: number, index: number): void {
    const kind = view.getUint8(at);
    const shown = kind !== 2 || view.getUint8(at + 1) !== kFormHidden;
    const part = this.parts[this.parts.length - 1];
    if (shown && part.firstShownAt === Infinity) part.firstShownAt = reportAtOf(view, at / kEntryBytes);
    const modelAt = view.getUint32(at + 16, true) + view.getUint32(at + 20, true) * 2 ** 32;
    let segment = this.segments[this.segments.length - 1];
    if (kind === 1) this.sectionRow = view.getUint32(at + 4, true);
    const backwards = kind === 1 && segment.low !== Infinity && modelAt < segment.high;
    if (backwards || index - segment.first === kSegmentEntries) {
      segment = { part: this.parts.length - 1, first: index, low: Infinity, high: -Infinity };
      this.segments.push(segment);
    }
    if (kind === 2) {
      segment.low = Math.min(segment.low, modelAt);
      segment.high = Math.max(segment.high, modelAt + view.getUint32(at + 24, true));
    }
  }

  // The last part whose first entry begins at or before `offset`.
  private lastPartAtOrBefore(offset: number): number {
    let low = 0;
    let high = this.parts.length;
    while (high - low > 1) {
      const middle = (low + high) >>> 1;
      if (this.parts[middle].firstReportAt <= offset) low = middle;
      else high = middle;
    }
    return low;
  }

  private async read(part: number): Promise<DataView> {
    if (part === this.blobs.length) return new DataView(this.filling.buffer, 0, this.fillingSize);
    if (this.cached?.part === part) return this.cached.view;
    const view = new DataView(await this.blobs[part].arrayBuffer());
    this.cached = { part, view };
    return view;
  }

  // Where the text of an entry ends: the next entry that is no hidden run,
  // or the report's end.
  private endAfter(part: number, view: DataView, at: number): number {
    const count = view.byteLength / kEntryBytes;
    for (let next = at + 1; next < count; ++next) if (shownEntry(view, next)) return reportAtOf(view, next);
    for (let later = part + 1; later < this.parts.length; ++later) {
      if (this.parts[later].firstShownAt !== Infinity) return this.parts[later].firstShownAt;
    }
    return this.reportSize ?? reportAtOf(view, at);
  }

  private resolve(part: number, view: DataView, at: number): FieldLine {
    const entry = decode(view, at * kEntryBytes);
    let sectionRow = this.parts[part].sectionRow;
    for (let back = at; back >= 0; --back) {
      if (view.getUint8(back * kEntryBytes) === 1) {
        sectionRow = view.getUint32(back * kEntryBytes + 4, true);
        break;
      }
    }
    return this.lineOf(entry, sectionRow, this.endAfter(part, view, at));
  }

  // `entry`, the last shown one before `part`: its text ends at the part's first shown entry.
  private resolvedBefore(part: number, entry: Entry): FieldLine {
    // Its section is in force at the part's start, unless it is that section.
    const sectionRow = entry.kind === 1 ? entry.index : this.parts[part].sectionRow;
    let end = this.reportSize ?? entry.reportAt;
    for (let later = part; later < this.parts.length; ++later) {
      if (this.parts[later].firstShownAt !== Infinity) {
        end = this.parts[later].firstShownAt;
        break;
      }
    }
    return this.lineOf(entry, sectionRow, end);
  }

  private lineOf(entry: Entry, sectionRow: number, reportEnd: number): FieldLine {
    const section = entry.kind === 1;
    return {
      kind: section ? "section" : "line",
      form: section ? 0 : entry.form,
      elementSize: entry.elementSize,
      record: entry.index,
      reportAt: entry.reportAt,
      reportEnd,
      modelAt: entry.modelAt,
      length: entry.length,
      row: entry.row,
      sectionRow,
      sectionTag: this.tagOf(sectionRow),
    };
  }
}

function reportAtOf(view: DataView, at: number): number {
  return view.getUint32(at * kEntryBytes + 8, true) + view.getUint32(at * kEntryBytes + 12, true) * 2 ** 32;
}

function shownEntry(view: DataView, at: number): boolean {
  return view.getUint8(at * kEntryBytes) !== 2 || view.getUint8(at * kEntryBytes + 1) !== kFormHidden;
}
