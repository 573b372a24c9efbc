// The converted report on the page's side: its pieces go to the view as a
// stream as they come, and are kept (the view's pieces, not a copy) while
// the report stays within the bound of what the page holds in memory. Past
// the bound the pieces go only to the file that the report is saved to.
import { kHeldBytes } from "./protocol";
import type { ReportFile } from "./report_file";

export class HeldReport {
  readonly stream: ReadableStream<Uint8Array>;
  // The report's size so far; past kHeldBytes, only its start is held.
  size = 0;
  private readonly pieces: Uint8Array<ArrayBuffer>[] = [];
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

  holds(piece: Uint8Array<ArrayBuffer>): boolean {
    return this.pieces.includes(piece);
  }

  add(piece: Uint8Array<ArrayBuffer>): void {
    if (this.whole && this.heldSize + piece.length <= kHeldBytes) {
      this.pieces.push(piece);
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

  // Writes what is held to `file`, then every piece that comes. Throws if
  // the pieces held were handed on (and so emptied) by the view.
  saveTo(file: ReportFile): void {
    if (this.pieces.reduce((sum, piece) => sum + piece.length, 0) !== this.heldSize) {
      throw new Error("the report's pieces were handed on by the view");
    }
    for (const piece of this.pieces) file.write(piece);
    this.file = file;
  }

  // A Blob of the whole report, while every piece is held.
  blob(): Blob {
    return new Blob(this.pieces, { type: "text/html" });
  }
}
