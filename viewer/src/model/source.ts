// Where the model reads the report's bytes: a file read where it lies, by
// slices, or the chunks of a report still being written, held as they came
// (they are its only copy).

export interface ByteSource {
  // The bytes that can be read so far.
  readonly size: number;
  // True once no more bytes will come.
  readonly complete: boolean;
  // Bytes [from, to), to at most `size`.
  read(from: number, to: number): Uint8Array;
}

// A Blob on disk, read in the worker without waiting.
export class BlobSource implements ByteSource {
  private readonly reader = new FileReaderSync();
  readonly complete = true;
  constructor(private readonly blob: Blob) {}
  get size(): number {
    return this.blob.size;
  }
  read(from: number, to: number): Uint8Array {
    return new Uint8Array(this.reader.readAsArrayBuffer(this.blob.slice(from, to)));
  }
}

// Bytes held in memory: a report's chunks as they arrive.
export class ChunkSource implements ByteSource {
  private readonly chunks: Uint8Array[] = [];
  private readonly starts: number[] = [];
  private length = 0;
  private ended = false;

  get size(): number {
    return this.length;
  }
  get complete(): boolean {
    return this.ended;
  }

  append(chunk: Uint8Array): void {
    if (chunk.length === 0) return;
    this.chunks.push(chunk);
    this.starts.push(this.length);
    this.length += chunk.length;
  }

  end(): void {
    this.ended = true;
  }

  read(from: number, to: number): Uint8Array {
    to = Math.min(to, this.length);
    if (from >= to) return new Uint8Array(0);
    let index = this.chunkAt(from);
    const first = this.chunks[index];
    const start = this.starts[index];
    if (to - start <= first.length) return first.subarray(from - start, to - start);
    const bytes = new Uint8Array(to - from);
    for (let at = from; at < to; index++) {
      const chunk = this.chunks[index];
      const part = chunk.subarray(at - this.starts[index], Math.min(chunk.length, to - this.starts[index]));
      bytes.set(part, at - from);
      at += part.length;
    }
    return bytes;
  }

  private chunkAt(offset: number): number {
    let low = 0;
    let high = this.starts.length - 1;
    while (low < high) {
      const middle = Math.floor((low + high + 1) / 2);
      if (this.starts[middle] <= offset) low = middle;
      else high = middle - 1;
    }
    return low;
  }
}
