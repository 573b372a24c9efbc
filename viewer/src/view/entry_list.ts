// The table's rows on the page's side, as the index sends them: numbers in
// typed arrays, tags as text; and once the index is done, each row's span
// to the next block and the rows by span.
import type { EntryBatch } from "../protocol";

export class EntryList {
  count = 0;
  private offsets = new Uint32Array(1024);
  private counts = new Uint32Array(1024);
  private readonly tags: string[] = [];
  spans: Float64Array | null = null;
  bySize: Uint32Array | null = null;

  add(batch: EntryBatch): void {
    const added = batch.offsets.length;
    if (added === 0) return;
    if (this.count + added > this.offsets.length) {
      const size = Math.max(2 * this.offsets.length, this.count + added);
      const grow = (from: Uint32Array) => {
        const larger = new Uint32Array(size);
        larger.set(from.subarray(0, this.count));
        return larger;
      };
      this.offsets = grow(this.offsets);
      this.counts = grow(this.counts);
    }
    this.offsets.set(batch.offsets, this.count);
    this.counts.set(batch.counts, this.count);
    for (const tag of batch.tags.split("\0")) this.tags.push(tag);
    this.count += added;
  }

  offset(index: number): number {
    return this.offsets[index];
  }

  entryCount(index: number): number {
    return this.counts[index];
  }

  tag(index: number): string {
    return this.tags[index];
  }
}
