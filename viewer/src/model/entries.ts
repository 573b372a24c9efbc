// The rows of the reference table kept by the index, up to a cap: their
// numbers in typed arrays and their tags as text.
import type { Entry } from "./grammar";

export class EntryTable {
  count = 0;
  offsets = new Uint32Array(1024);
  counts = new Uint32Array(1024);
  versions = new Uint32Array(1024);
  readonly tags: string[] = [];

  push(entry: Entry): void {
    if (this.count === this.offsets.length) {
      const grow = (from: Uint32Array) => {
        const larger = new Uint32Array(from.length * 2);
        larger.set(from);
        return larger;
      };
      this.offsets = grow(this.offsets);
      this.counts = grow(this.counts);
      this.versions = grow(this.versions);
    }
    this.offsets[this.count] = entry.offset;
    this.counts[this.count] = entry.count;
    this.versions[this.count] = entry.version;
    this.tags.push(entry.tag);
    this.count++;
  }

  get(index: number): Entry | null {
    if (index >= this.count) return null;
    return {
      tag: this.tags[index],
      version: this.versions[index],
      count: this.counts[index],
      offset: this.offsets[index],
    };
  }
}

// Bytes from each entry's offset to the next distinct offset of any block
// or of the reference table; the block that comes last spans to the end of
// the table, or 0 when it lies past it.
export function blockSpans(entries: EntryTable, tableOffset: number, tableCount: number): Float64Array<ArrayBuffer> {
  const tableEnd = tableOffset + 16 * tableCount;
  const offsets = Float64Array.from(entries.offsets.subarray(0, entries.count));
  const sorted = Float64Array.from([...offsets, tableOffset, tableEnd]).sort();
  const spans = new Float64Array(entries.count);
  for (let i = 0; i < entries.count; i++) {
    // The first sorted offset above this one.
    let low = 0;
    let high = sorted.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (sorted[middle] <= offsets[i]) low = middle + 1;
      else high = middle;
    }
    spans[i] = low < sorted.length ? sorted[low] - offsets[i] : 0;
  }
  return spans;
}

// Entry numbers, the largest span first, ties in table order.
export function bySize(spans: Float64Array): Uint32Array<ArrayBuffer> {
  const order = Uint32Array.from({ length: spans.length }, (_, i) => i);
  return order.sort((a, b) => spans[b] - spans[a] || a - b);
}
