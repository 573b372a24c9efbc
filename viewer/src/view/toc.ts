// The table of contents: one row per table entry (index, tag, count,
// offset) with a bar for the bytes its block spans up to the next block's
// offset, in table order or largest first. Only the rows in view are drawn.
import type { EntryList } from "./entry_list";

const kRowHeight = 22;

export type TocOrder = "table" | "size";

export class Toc {
  private order: TocOrder = "table";
  private largest = 1;
  private readonly list: HTMLElement;
  private scheduled = false;
  private readonly resize = new ResizeObserver(() => this.schedule());

  constructor(
    private readonly holder: HTMLElement,
    private readonly entries: EntryList,
    private readonly onChoose: (entry: number) => void,
  ) {
    this.list = holder.ownerDocument.createElement("div");
    this.list.className = "toc-list";
    this.list.setAttribute("role", "list");
    holder.replaceChildren(this.list);
    holder.onscroll = () => this.schedule();
    this.list.addEventListener("click", (event) => {
      const row = (event.target as HTMLElement).closest<HTMLElement>("[data-entry]");
      if (row) this.onChoose(Number(row.dataset.entry));
    });
    this.resize.observe(holder);
    this.refresh();
  }

  dispose(): void {
    this.resize.disconnect();
  }

  // More rows were read, or their spans became known.
  refresh(): void {
    const spans = this.entries.spans;
    this.largest = spans ? spans.reduce((a, b) => Math.max(a, b), 1) : 1;
    this.list.style.height = `${this.entries.count * kRowHeight}px`;
    this.schedule();
  }

  sort(order: TocOrder): void {
    this.order = order;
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
    const entries = this.entries;
    const bySize = this.order === "size" ? entries.bySize : null;
    const first = Math.floor(this.holder.scrollTop / kRowHeight);
    const last = Math.min(entries.count, first + Math.ceil((this.holder.clientHeight || 600) / kRowHeight) + 1);
    const rows: HTMLElement[] = [];
    for (let position = first; position < last; position++) {
      const index = bySize ? bySize[position] : position;
      const span = entries.spans ? entries.spans[index] : 0;
      const row = document.createElement("div");
      row.className = "toc-row";
      row.setAttribute("role", "listitem");
      row.dataset.entry = String(index);
      row.style.top = `${position * kRowHeight}px`;
      row.title = `${span.toLocaleString("en")} bytes to the next block`;
      const bar = document.createElement("div");
      bar.className = "toc-bar";
      bar.style.width = `${(100 * span) / this.largest}%`;
      const label = document.createElement("span");
      label.textContent = `#${index} ${entries.tag(index)} [${entries.entryCount(index)}] 0x${entries.offset(index).toString(16)}`;
      row.append(bar, label);
      rows.push(row);
    }
    this.list.replaceChildren(...rows);
  }
}
