// The hex pane: the model's bytes, 16 to a row (offset, bytes in hex, their
// characters), drawn only near the viewport and read from the model's Blob
// by slice() as they are needed. Rows have one height, so a row's y is
// arithmetic; a model taller than the browser's scroll range is mapped by
// the report's Scaler. Each byte is a cell that the reader picks with the
// mouse or moves to with the keys.
import { byteText, charText, offsetText } from "../model/inspect";
import { Scaler } from "./heights";

// Pixels per row, as styles.css sets them.
const kRowHeight = 16;
const kRowBytes = 16;
// Rows drawn beyond the view on each side.
const kSlack = 8;

export class HexPane {
  private model: Blob | null = null;
  private readonly scaler = new Scaler();
  private readonly canvas: HTMLElement;
  private selection = { at: 0, length: 0 };
  private cursor = -1;
  private setScrollTop = 0;
  // Counts the draws asked for: a read that a later one overtook is dropped.
  private ticket = 0;
  private latest = Promise.resolve();
  private readonly resize = new ResizeObserver(() => void this.draw());
  // The byte the reader picked or moved to.
  onPick: (offset: number) => void = () => {};
  // The byte at the middle of the view, told after each draw.
  onView: (offset: number) => void = () => {};

  constructor(private readonly scroller: HTMLElement) {
    this.canvas = scroller.ownerDocument.createElement("div");
    this.canvas.className = "hex-canvas";
    scroller.replaceChildren(this.canvas);
    scroller.addEventListener("scroll", () => this.onScroll(), { passive: true });
    scroller.addEventListener("click", (event) => {
      const cell = (event.target as HTMLElement).closest<HTMLElement>("[data-at]");
      if (cell) this.onPick(Number(cell.dataset.at));
    });
    scroller.addEventListener("keydown", (event) => this.onKey(event));
    this.resize.observe(scroller);
  }

  get size(): number {
    return this.model?.size ?? 0;
  }

  // Shows `model` from its first byte, nothing selected; null empties the pane.
  setModel(model: Blob | null): Promise<void> {
    this.model = model;
    this.selection = { at: 0, length: 0 };
    this.cursor = -1;
    this.scaler.y = 0;
    return this.draw();
  }

  // Brings the row of byte `offset` to the top of the view.
  showAt(offset: number): Promise<void> {
    this.scaler.y = Math.floor(offset / kRowBytes) * kRowHeight;
    return this.draw();
  }

  // Marks bytes [at, at + length) and the cursor's byte, brought into view
  // unless in view already.
  select(at: number, length: number, cursor: number): Promise<void> {
    this.selection = { at, length };
    this.cursor = cursor;
    const y = Math.floor(cursor / kRowBytes) * kRowHeight;
    const view = this.viewHeight;
    if (y < this.scaler.y || y + kRowHeight > this.scaler.y + view) this.scaler.y = y - view / 3;
    return this.draw();
  }

  clear(): Promise<void> {
    this.selection = { at: 0, length: 0 };
    this.cursor = -1;
    return this.draw();
  }

  private get viewHeight(): number {
    return this.scroller.clientHeight || 400;
  }

  private get total(): number {
    return Math.ceil(this.size / kRowBytes) * kRowHeight;
  }

  private onScroll(): void {
    if (this.scroller.scrollTop === this.setScrollTop) return;
    this.setScrollTop = this.scroller.scrollTop;
    this.scaler.follow(this.scroller.scrollTop, this.total, this.viewHeight);
    void this.draw();
  }

  // Arrows move the cursor a byte or a row, PageUp and PageDown a view,
  // Home and End to its row's ends, with Ctrl to the model's.
  private onKey(event: KeyboardEvent): void {
    if (!this.model || this.size === 0 || event.altKey || event.metaKey) return;
    const from = this.cursor >= 0 ? this.cursor : Math.floor(this.scaler.y / kRowHeight) * kRowBytes;
    const page = Math.max(1, Math.floor(this.viewHeight / kRowHeight) - 1) * kRowBytes;
    const rowStart = from - (from % kRowBytes);
    const moves: Record<string, number> = {
      ArrowLeft: from - 1,
      ArrowRight: from + 1,
      ArrowUp: from - kRowBytes,
      ArrowDown: from + kRowBytes,
      PageUp: from - page,
      PageDown: from + page,
      Home: event.ctrlKey ? 0 : rowStart,
      End: event.ctrlKey ? this.size - 1 : rowStart + kRowBytes - 1,
    };
    if (!(event.key in moves) || (event.ctrlKey && event.key !== "Home" && event.key !== "End")) return;
    event.preventDefault();
    event.stopPropagation();
    this.onPick(Math.max(0, Math.min(this.size - 1, moves[event.key])));
  }

  // Draws the rows near the view, read from the model, and places them;
  // settles once they are drawn, by this draw or by one that overtook it.
  private draw(): Promise<void> {
    this.latest = this.drawRows(++this.ticket);
    return this.latest;
  }

  private async drawRows(ticket: number): Promise<void> {
    const model = this.model;
    const total = this.total;
    const view = this.viewHeight;
    const scrollTop = this.scaler.place(this.scaler.y, total, view);
    const y = this.scaler.y;
    const first = Math.max(0, Math.floor(y / kRowHeight) - kSlack);
    const last = Math.min(total / kRowHeight, Math.ceil((y + view) / kRowHeight) + kSlack);
    const bytes =
      model && last > first
        ? new Uint8Array(await model.slice(first * kRowBytes, last * kRowBytes).arrayBuffer())
        : new Uint8Array(0);
    if (ticket !== this.ticket) return this.latest;
    this.canvas.style.height = `${Math.ceil(Scaler.range(total))}px`;
    if (this.scroller.scrollTop !== scrollTop) this.scroller.scrollTop = scrollTop;
    this.setScrollTop = this.scroller.scrollTop;
    const shift = this.scroller.scrollTop - y;
    const rows = this.scroller.ownerDocument.createDocumentFragment();
    for (let row = first; row * kRowBytes < first * kRowBytes + bytes.length; row++) {
      const start = (row - first) * kRowBytes;
      rows.appendChild(this.row(row * kRowBytes, bytes.subarray(start, start + kRowBytes), row * kRowHeight + shift));
    }
    this.canvas.replaceChildren(rows);
    if (model && model.size > 0)
      this.onView(Math.min(model.size - 1, Math.floor((y + view / 2) / kRowHeight) * kRowBytes));
  }

  private row(offset: number, bytes: Uint8Array, top: number): HTMLElement {
    const document = this.scroller.ownerDocument;
    const row = document.createElement("div");
    row.className = "hex-row";
    row.style.top = `${top}px`;
    const at = document.createElement("span");
    at.className = "hex-at";
    at.textContent = offsetText(offset);
    const chars = document.createElement("span");
    chars.className = "hex-chars";
    row.appendChild(at);
    const { at: selectedAt, length } = this.selection;
    bytes.forEach((byte, i) => {
      const position = offset + i;
      const cell = document.createElement("span");
      cell.className = "hex-byte";
      cell.dataset.at = String(position);
      cell.textContent = byteText(byte);
      const char = document.createElement("span");
      char.dataset.at = String(position);
      char.textContent = charText(byte);
      const selected = position >= selectedAt && position < selectedAt + length;
      for (const element of [cell, char]) {
        element.classList.toggle("selected", selected);
        element.classList.toggle("cursor", position === this.cursor);
      }
      row.appendChild(cell);
      chars.appendChild(char);
    });
    row.appendChild(chars);
    return row;
  }
}
