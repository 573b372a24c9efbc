// The converted report on the page's side: its pieces go to the view as a
// stream as they come, and are kept while the report stays within the bound
// of what the page holds in memory. The view's worker holds its own copy of
// what the stream brings it, so the pieces kept here are Blobs, which the
// browser holds outside the page. Past the bound the pieces go only to the
// file that the report is saved to.
import { kHeldBytes } from "./protocol";
import type { ReportFile } from "./report_file";

export class HeldReport {
  readonly stream: ReadableStream<Uint8Array>;
  // The report's size so far; past kHeldBytes, only its start is held.
  size = 0;
  private readonly pieces: Blob[] = [];
  private heldSize = 0;
  private shown!: ReadableStreamDefaultController<Uint8Array>;
  // Whether the view let go of the stream (another report replaced it).
  private dropped = false;
  private file: ReportFile | null = null;

  constructor() {
    this.stream = new ReadableStream<Uint8Array>({
      start: (controller) => void (this.shown = controller),
      cancel: () => void (this.dropped = true),
    });
  }

  // Whether every piece is held.
  get whole(): boolean {
    return this.heldSize === this.size;
  }

  add(piece: Uint8Array<ArrayBuffer>): void {
    if (this.whole && this.heldSize + piece.length <= kHeldBytes) {
      this.pieces.push(new Blob([piece]));
      this.heldSize += piece.length;
      if (!this.dropped) this.shown.enqueue(piece);
    }
    this.size += piece.length;
    this.file?.write(piece);
  }

  // The report has ended: the view's stream too.
  end(): void {
    if (!this.dropped) this.shown.close();
  }

  // Writes what is held to `file`, then every piece that comes.
  saveTo(file: ReportFile): void {
    for (const piece of this.pieces) file.write(piece);
    this.file = file;
  }

  // A Blob of the whole report, while every piece is held.
  blob(): Blob {
    return new Blob(this.pieces, { type: "text/html" });
  }
}
