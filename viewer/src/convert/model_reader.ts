// The model read where it lies, by parts of its File as the run asks for
// them: a few aligned blocks are kept, since the run reads the header and
// the reference table at the end, then each block in file order, in reads
// of up to 1 MiB. Reads are synchronous (a dedicated worker may read so),
// so that the run need not be suspended for them.
const kBlockBytes = 4 << 20;
const kBlocksKept = 4;

export class ModelReader {
  private readonly blocks = new Map<number, Uint8Array>();
  private readonly reader = new FileReaderSync();

  constructor(private readonly file: File) {}

  get size(): number {
    return this.file.size;
  }

  // Copies the bytes from `offset` into `destination`, as many as fit and
  // the file holds; returns how many, or -1 if the file cannot be read (a
  // file changed since it was chosen cannot).
  read(offset: number, destination: Uint8Array): number {
    const end = Math.min(this.file.size, offset + destination.length);
    let at = offset;
    try {
      while (at < end) {
        const index = Math.floor(at / kBlockBytes);
        const block = this.block(index);
        const from = at - index * kBlockBytes;
        const count = Math.min(end - at, block.length - from);
        if (count <= 0) return -1;
        destination.set(block.subarray(from, from + count), at - offset);
        at += count;
      }
    } catch {
      return -1;
    }
    return at - offset;
  }

  private block(index: number): Uint8Array {
    let block = this.blocks.get(index);
    if (block) {
      // Kept as the most recently used.
      this.blocks.delete(index);
    } else {
      const start = index * kBlockBytes;
      block = new Uint8Array(this.reader.readAsArrayBuffer(this.file.slice(start, start + kBlockBytes)));
      if (this.blocks.size === kBlocksKept) this.blocks.delete(this.blocks.keys().next().value!);
    }
    this.blocks.set(index, block);
    return block;
  }
}
