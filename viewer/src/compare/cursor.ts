// A window over a report held in a Blob, read by slice() in parts: the
// compare holds only the bytes it is working on, never a whole report.
// The part after the window is read ahead while the window is worked on.

// The bytes read at a time.
export const kReadBytes = 4 << 20;

export class Cursor {
  bytes = new Uint8Array(0);
  // The report's offset of bytes[0].
  start = 0;
  private ahead: { from: number; to: number; bytes: Promise<ArrayBuffer> } | null = null;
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
  // dropping what lies before `from` (the window begins on an 8-byte
  // boundary at or before it); reads at least kReadBytes on.
  async load(wanted: number, length: number): Promise<void> {
    if (this.has(wanted, length)) return;
    const from = wanted - (wanted % 8);
    const to = Math.min(this.size, Math.max(wanted + length, this.end + kReadBytes, from + kReadBytes));
    const kept = from >= this.start && from < this.end ? this.bytes.subarray(from - this.start) : null;
    const readFrom = kept ? this.end : from;
    const parts: Uint8Array<ArrayBuffer>[] = kept && kept.length > 0 ? [kept] : [];
    let at = readFrom;
    while (at < to) {
      const ahead = this.ahead;
      this.ahead = null;
      const read = ahead && ahead.from === at ? ahead : { from: at, to, bytes: this.blob.slice(at, to).arrayBuffer() };
      if (read.to < this.size) {
        const next = Math.max(read.to, to);
        const end = Math.min(this.size, next + kReadBytes);
        this.ahead = { from: next, to: end, bytes: this.blob.slice(next, end).arrayBuffer() };
      }
      const bytes = new Uint8Array(await read.bytes);
      parts.push(bytes);
      at = read.from + bytes.length;
      if (bytes.length === 0) break;
    }
    if (parts.length === 1) this.bytes = parts[0];
    else {
      const bytes = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
      let offset = 0;
      for (const part of parts) {
        bytes.set(part, offset);
        offset += part.length;
      }
      this.bytes = bytes;
    }
    this.start = from;
  }
}

// How many bytes from `a` in `x` and `b` in `y` agree, of `n`: four at a
// time where both lie alike on four-byte boundaries (the windows begin on
// them, so whenever the two offsets do).
export function sameLength(x: Uint8Array, a: number, y: Uint8Array, b: number, n: number): number {
  let k = 0;
  const ax = x.byteOffset + a;
  const by = y.byteOffset + b;
  if ((ax - by) % 4 === 0) {
    while (k < n && (ax + k) % 4 !== 0 && x[a + k] === y[b + k]) k++;
    if ((ax + k) % 4 === 0) {
      const xw = new Int32Array(x.buffer, ax + k, (n - k) >> 2);
      const yw = new Int32Array(y.buffer, by + k, (n - k) >> 2);
      const words = xw.length;
      let w = 0;
      // Two words a step, then the one left.
      while (w + 1 < words && xw[w] === yw[w] && xw[w + 1] === yw[w + 1]) w += 2;
      while (w < words && xw[w] === yw[w]) w++;
      k += 4 * w;
    }
  }
  while (k < n && x[a + k] === y[b + k]) k++;
  return k;
}
