// A stand-in for the view's showReport over the viewer as it stands: the
// stream is gathered, or the file read, whole, then shown; a file too large
// for that is not shown, and the page says so. The view that reads on
// demand replaces it.
import { ReadFile } from "./load";
import { ShowReport } from "./main";

export type ReportInput = { name: string; file: Blob } | { name: string; stream: ReadableStream<Uint8Array> };

const kMostShown = 1 << 30;
let shows = 0;
let stopGathering = () => {};

async function gather(stream: ReadableStream<Uint8Array>, current: () => boolean): Promise<Uint8Array | null> {
  const reader = stream.getReader();
  stopGathering = () => void reader.cancel();
  const pieces: Uint8Array[] = [];
  for (;;) {
    const { done, value } = await reader.read();
    if (!current()) {
      void reader.cancel();
      return null;
    }
    if (done) break;
    pieces.push(value);
  }
  const bytes = new Uint8Array(pieces.reduce((size, piece) => size + piece.length, 0));
  let at = 0;
  for (const piece of pieces) {
    bytes.set(piece, at);
    at += piece.length;
  }
  return bytes;
}

export function showReport(input: ReportInput): void {
  stopGathering();
  const show = ++shows;
  const current = () => show === shows;
  if ("file" in input && input.file.size > kMostShown) {
    const message = document.getElementById("message")!;
    message.textContent = `${input.name}: a report of ${input.file.size.toLocaleString("en")} bytes, more than this view holds.`;
    message.hidden = false;
    document.documentElement.dataset.state = "refused";
    return;
  }
  const bytes =
    "stream" in input
      ? gather(input.stream, current)
      : ReadFile(input.file as File, () => {}).then((read) => (current() ? read : null));
  void bytes.then((read) => {
    if (read && current()) ShowReport(read, input.name);
  });
}
