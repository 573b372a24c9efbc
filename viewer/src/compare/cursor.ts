// A window over a report held in a Blob, read by slice() in parts: the
// compare holds only the bytes it is working on, never a whole report.

// The bytes read at a time.
export const kReadBytes = 4 << 20;

export class Cursor {
  bytes = new Uint8Array(0);
  // The report's offset of bytes[0].
  start = 0;
  constructor(private readonly blob: Blob) {}

  get size(): number {
    return this.blob.size;
  }
  get end(): number {
    return this.start + this.bytes.length;
  }

  // True when [from, from + length) is at hand, or all of it that the
  // report holds.
  has(from: number, length: number): boolean {
    return from >= this.start && Math.min(this.size, from + length) <= this.end;
  }

  // Makes [from, from + length) at hand (as far as the report goes),
  // dropping what lies before `from`; reads at least kReadBytes on.
  async load(from: number, length: number): Promise<void> {
    if (this.has(from, length)) return;
    const to = Math.min(this.size, Math.max(from + length, this.end + kReadBytes, from + kReadBytes));
    const kept = from >= this.start && from < this.end ? this.bytes.subarray(from - this.start) : null;
    const readFrom = kept ? this.end : from;
    const read = new Uint8Array(await this.blob.slice(readFrom, to).arrayBuffer());
    if (kept && kept.length > 0) {
      const bytes = new Uint8Array(kept.length + read.length);
      bytes.set(kept);
      bytes.set(read, kept.length);
      this.bytes = bytes;
    } else {
      this.bytes = read;
    }
    this.start = from;
  }
}
