// The model's bytes as the page reads them for the converter: in a few
// parts side by side, which the browser reads in about half the time that
// it takes to read the file in one stream.
import type { ModelMessage } from "./protocol";

// At most this many parts, each of at least kLeastPart bytes.
const kParts = 8;
const kLeastPart = 4 << 20;

export async function ReadModelParts(file: File): Promise<ModelMessage> {
  const partSize = Math.max(kLeastPart, Math.ceil(file.size / kParts));
  const starts = Array.from({ length: Math.ceil(file.size / partSize) }, (_, i) => i * partSize);
  const parts = await Promise.all(starts.map((start) => file.slice(start, start + partSize).arrayBuffer()));
  parts.forEach((part, i) => {
    if (part.byteLength !== Math.min(partSize, file.size - starts[i])) throw new Error("the file changed while it was read");
  });
  return { name: file.name, size: file.size, partSize, parts };
}

// Copies the model's bytes from `offset` into `destination`, as many as fit
// and the model holds; returns how many.
export function CopyModelBytes(model: ModelMessage, offset: number, destination: Uint8Array): number {
  let done = 0;
  while (done < destination.length && offset + done < model.size) {
    const part = Math.floor((offset + done) / model.partSize);
    const from = offset + done - part * model.partSize;
    const bytes = new Uint8Array(model.parts[part], from, Math.min(destination.length - done, model.parts[part].byteLength - from));
    destination.set(bytes, done);
    done += bytes.length;
  }
  return done;
}
