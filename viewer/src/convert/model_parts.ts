// The model read for the converter in parts: a few side by side, which the
// browser reads in about half the time that it takes to read the file in
// one stream, in the order in which a run mostly reads them (the header,
// then the reference table at the end, then the blocks in file order), so
// that the run can start on the first parts while the rest are read.
const kLeastPart = 4 << 20;
const kMostParts = 64;
const kSideBySide = 4;

export interface PartLayout {
  partSize: number;
  parts: number;
}

export function LayoutOf(size: number): PartLayout {
  const partSize = Math.max(kLeastPart, Math.ceil(size / kMostParts));
  return { partSize, parts: Math.ceil(size / partSize) };
}

// Reads every part of `file` and hands each to `onPart` as it comes;
// rejects if a part cannot be read, or is not as long as the file's size
// says.
export async function ReadParts(file: File, { partSize, parts }: PartLayout,
                                onPart: (index: number, bytes: ArrayBuffer) => void): Promise<void> {
  const order = parts === 0 ? [] : [...new Set([0, parts - 1, ...Array.from({ length: parts }, (_, i) => i)])];
  let next = 0;
  const ReadNext = async (): Promise<void> => {
    while (next < order.length) {
      const index = order[next++];
      const start = index * partSize;
      const bytes = await file.slice(start, start + partSize).arrayBuffer();
      if (bytes.byteLength !== Math.min(partSize, file.size - start)) throw new Error("the file changed while it was read");
      onPart(index, bytes);
    }
  };
  await Promise.all(Array.from({ length: kSideBySide }, ReadNext));
}
