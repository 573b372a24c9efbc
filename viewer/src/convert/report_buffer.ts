// The report, gathered in one buffer as its pieces arrive. The buffer is
// reserved generously at the start: memory that is reserved but never
// written takes no room, since the system gives a page only when it is
// first touched, so the report costs its own size and is never copied while
// it fits. A report that outgrows the reservation (one whose model claims
// much more than it holds) moves once to a buffer twice as large.
const kMiB = 1 << 20;

export class ReportBuffer {
  private bytes: Uint8Array<ArrayBuffer>;
  private size = 0;

  // `expected` is a size that most reports stay within.
  constructor(expected: number) {
    this.bytes = ReportBuffer.Reserve(Math.max(16 * kMiB, expected), 16 * kMiB);
  }

  Append(piece: Uint8Array): void {
    if (this.size + piece.length > this.bytes.length) {
      const larger = ReportBuffer.Reserve(Math.max(2 * this.bytes.length, this.size + piece.length),
                                          this.size + piece.length);
      larger.set(this.bytes.subarray(0, this.size));
      this.bytes = larger;
    }
    this.bytes.set(piece, this.size);
    this.size += piece.length;
  }

  // The report so far.
  Bytes(): Uint8Array<ArrayBuffer> {
    return this.bytes.subarray(0, this.size);
  }

  // A buffer of `wanted` bytes, or of fewer down to `least` where the
  // system refuses so large a reservation.
  private static Reserve(wanted: number, least: number): Uint8Array<ArrayBuffer> {
    for (let size = wanted; ; size = Math.max(least, Math.floor(size / 2))) {
      try {
        return new Uint8Array(size);
      } catch (error) {
        if (size === least) throw error;
      }
    }
  }
}
