// The table of contents: one row per table entry (index, tag, count,
// offset) with a bar for the bytes its block spans up to the next block's
// offset, in file-offset order. Only the rows in view are drawn.
import type { EntryMessage } from "../protocol";

// The table's rows as the index has read them so far.
export interface TocModel {
  readonly tableOffset: number;
  readonly entries: EntryMessage[];
}

const kRowHeight = 22;

export type TocOrder = "table" | "size";

// Bytes from each entry's offset to the next distinct offset of any block
// or of the reference table; the block that comes last spans to the end of
// the table, or 0 when it lies past it.
function blockSpans(model: TocModel): Float64Array {
  const entries = model.entries;
  const tableEnd = model.tableOffset + 16 * entries.length;
  const offsets = [...new Set([...entries.map((entry) => entry.offset), model.tableOffset, tableEnd])].sort(
    (a, b) => a - b,
  );
  const next = new Map<number, number>();
  for (let i = 0; i + 1 < offsets.length; i++) next.set(offsets[i], offsets[i + 1]);
  return Float64Array.from(entries, (entry) => {
    const following = next.get(entry.offset);
    return following === undefined ? 0 : following - entry.offset;
  });
}

export class Toc {
  private spans: Float64Array = new Float64Array(0);
  private largest = 1;
  private sortedBy: TocOrder = "table";
  private order: number[];
  private readonly list: HTMLElement;
  private scheduled = false;
  private readonly resize = new ResizeObserver(() => this.schedule());

  constructor(
    private readonly holder: HTMLElement,
    private readonly model: TocModel,
    private readonly onChoose: (entry: number) => void,
  ) {
    this.order = [];
    this.list = holder.ownerDocument.createElement("div");
    this.list.className = "toc-list";
    holder.replaceChildren(this.list);
    holder.onscroll = () => this.schedule();
    this.refresh();
    this.list.addEventListener("click", (event) => {
      const row = (event.target as HTMLElement).closest<HTMLElement>("[data-entry]");
      if (row) this.onChoose(Number(row.dataset.entry));
    });
    this.resize.observe(holder);
    this.draw();
  }

  dispose(): void {
    this.resize.disconnect();
  }

  // More rows were read: their spans and places follow.
  refresh(): void {
    this.spans = blockSpans(this.model);
    this.largest = this.spans.reduce((a, b) => Math.max(a, b), 1);
    this.order = this.model.entries.map((_, index) => index);
    if (this.sortedBy === "size") this.order.sort((a, b) => this.spans[b] - this.spans[a] || a - b);
    this.list.style.height = `${this.order.length * kRowHeight}px`;
    this.schedule();
  }

  sort(order: TocOrder): void {
    this.sortedBy = order;
    this.refresh();
    this.holder.scrollTop = 0;
    this.draw();
  }

  private schedule(): void {
    if (this.scheduled) return;
    this.scheduled = true;
    requestAnimationFrame(() => {
      this.scheduled = false;
      this.draw();
    });
  }

  private draw(): void {
    const document = this.holder.ownerDocument;
    const first = Math.floor(this.holder.scrollTop / kRowHeight);
    const last = Math.min(this.order.length, first + Math.ceil((this.holder.clientHeight || 600) / kRowHeight) + 1);
    const rows: HTMLElement[] = [];
    for (let position = first; position < last; position++) {
      const index = this.order[position];
      const entry = this.model.entries[index];
      const row = document.createElement("div");
      row.className = "toc-row";
      row.dataset.entry = String(index);
      row.style.top = `${position * kRowHeight}px`;
      row.title = `${this.spans[index].toLocaleString("en")} bytes to the next block`;
      const bar = document.createElement("div");
      bar.className = "toc-bar";
      bar.style.width = `${(100 * this.spans[index]) / this.largest}%`;
      const label = document.createElement("span");
      label.textContent = `#${index} ${entry.tag} [${entry.count}] 0x${entry.offset.toString(16)}`;
      row.append(bar, label);
      rows.push(row);
    }
    this.list.replaceChildren(...rows);
  }
}
