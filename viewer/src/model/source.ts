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

// A Blob on disk, read in the worker without waiting. Each read of a Blob
// costs much more than its bytes, so bytes are read in blocks, large for the
// passes over the file (index, find), small for the pieces, and the last few
// blocks kept.
const kPassBlock = 4 << 20;
const kPieceBlock = 256 << 10;
const kBlocksKept = 3;

export class BlobSource implements ByteSource {
  private readonly reader = new FileReaderSync();
  private readonly blocks: { start: number; bytes: Uint8Array }[] = [];
  readonly complete = true;
  constructor(private readonly blob: Blob) {}
  get size(): number {
    return this.blob.size;
  }
  read(from: number, to: number): Uint8Array {
    for (let i = 0; i < this.blocks.length; i++) {
      const block = this.blocks[i];
      if (block.start <= from && to <= block.start + block.bytes.length) {
        if (i > 0) this.blocks.unshift(...this.blocks.splice(i, 1));
        return block.bytes.subarray(from - block.start, to - block.start);
      }
    }
    const size = to - from >= kPieceBlock ? kPassBlock : kPieceBlock;
    const start = Math.floor(from / size) * size;
    const end = Math.min(this.size, Math.max(to, start + size));
    const bytes = new Uint8Array(this.reader.readAsArrayBuffer(this.blob.slice(start, end)));
    this.blocks.unshift({ start, bytes });
    this.blocks.length = Math.min(this.blocks.length, kBlocksKept);
    return bytes.subarray(from - start, to - start);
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

// A pass from the start of the report to its end (the index's, or a
// find's): a window of bytes that moves on as the pass does.
export interface Pass {
  // The end of the bytes at hand, and whether the report ends there.
  readonly available: number;
  readonly complete: boolean;
  // True while the window is being filled: it cannot be read then.
  readonly busy: boolean;
  // Bytes [from, to), within what was kept and is at hand.
  read(from: number, to: number): Uint8Array;
  // Reads on, keeping the bytes from `keep` on; resolves once more are at
  // hand (at once where more come only as a stream brings them).
  fill(keep: number): Promise<void>;
}

// The bytes a Blob pass holds at once.
const kPassWindow = 8 << 20;

// A pass over a Blob by its stream, into one buffer used again and again,
// so that the pass costs no memory but the window, at the speed of the disk.
export class BlobPass implements Pass {
  private buffer = new Uint8Array(kPassWindow);
  private start = 0;
  private end = 0;
  private reader: ReadableStreamBYOBReader | null = null;
  private filling: Promise<void> | null = null;

  constructor(private readonly blob: Blob) {}

  get available(): number {
    return this.end;
  }
  get complete(): boolean {
    return this.end >= this.blob.size;
  }
  get busy(): boolean {
    return this.filling !== null;
  }

  read(from: number, to: number): Uint8Array {
    return this.buffer.subarray(from - this.start, Math.min(to, this.end) - this.start);
  }

  fill(keep: number): Promise<void> {
    this.filling ??= this.fillFrom(keep).finally(() => (this.filling = null));
    return this.filling;
  }

  private async fillFrom(keep: number): Promise<void> {
    if (keep > this.start) {
      this.buffer.copyWithin(0, Math.min(keep, this.end) - this.start, this.end - this.start);
      this.start = Math.min(keep, this.end);
    }
    this.reader ??= this.blob.slice(this.end).stream().getReader({ mode: "byob" });
    while (this.end - this.start < this.buffer.length && !this.complete) {
      const held = this.end - this.start;
      const { done, value } = await this.reader.read(
        new Uint8Array(this.buffer.buffer, held, this.buffer.length - held),
      );
      if (done || !value) break;
      // The read hands back the same memory in a buffer of its own.
      this.buffer = new Uint8Array(value.buffer);
      this.end += value.length;
    }
  }
}

// A pass over chunks held in memory: all of them are at hand.
export function chunkPass(source: ChunkSource): Pass {
  return {
    get available() {
      return source.size;
    },
    get complete() {
      return source.complete;
    },
    busy: false,
    read: (from, to) => source.read(from, to),
    fill: () => Promise.resolve(),
  };
}
