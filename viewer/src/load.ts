// Reads a chosen or dropped file once into memory, reporting progress.
export async function ReadFile(file: File, onProgress: (fraction: number) => void): Promise<Uint8Array> {
  const bytes = new Uint8Array(file.size);
  const reader = file.stream().getReader();
  let filled = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    if (filled + value.length > bytes.length) throw new Error("the file grew while it was read");
    bytes.set(value, filled);
    filled += value.length;
    onProgress(filled / Math.max(1, bytes.length));
  }
  return filled === bytes.length ? bytes : bytes.subarray(0, filled);
}
