// The table of contents: one row per table entry (index, tag, count,
// offset) with a bar for the bytes its block spans up to the next block's
// offset, in file-offset order. Only the rows in view are drawn.
import { ReportModel } from "./report_model";

const kRowHeight = 22;

export type TocOrder = "table" | "size";

// Bytes from each entry's offset to the next distinct offset of any block
// or of the reference table; the block that comes last spans to the end of
// the table, or 0 when it lies past it.
function BlockSpans(model: ReportModel): Float64Array {
  const entries = model.entries;
  const tableEnd = model.tableOffset + 16 * entries.length;
  const offsets = [...new Set([...entries.map((entry) => entry.offset), model.tableOffset, tableEnd])]
    .sort((a, b) => a - b);
  const next = new Map<number, number>();
  for (let i = 0; i + 1 < offsets.length; i++) next.set(offsets[i], offsets[i + 1]);
  return Float64Array.from(entries, (entry) => {
    const following = next.get(entry.offset);
    return following === undefined ? 0 : following - entry.offset;
  });
}

export class Toc {
  private readonly spans: Float64Array;
  private readonly largest: number;
  private order: number[];
  private readonly list: HTMLElement;
  private scheduled = false;
  private readonly resize = new ResizeObserver(() => this.Schedule());

  constructor(private readonly holder: HTMLElement, private readonly model: ReportModel,
              private readonly onChoose: (entry: number) => void) {
    this.spans = BlockSpans(model);
    this.largest = this.spans.reduce((a, b) => Math.max(a, b), 1);
    this.order = model.entries.map((_, index) => index);
    this.list = holder.ownerDocument.createElement("div");
    this.list.className = "toc-list";
    this.list.style.height = `${model.entries.length * kRowHeight}px`;
    holder.replaceChildren(this.list);
    holder.onscroll = () => this.Schedule();
    this.list.addEventListener("click", (event) => {
      const row = (event.target as HTMLElement).closest<HTMLElement>("[data-entry]");
      if (row) this.onChoose(Number(row.dataset.entry));
    });
    this.resize.observe(holder);
    this.Draw();
  }

  Dispose(): void {
    this.resize.disconnect();
  }

  Sort(order: TocOrder): void {
    this.order = this.model.entries.map((_, index) => index);
    if (order === "size") this.order.sort((a, b) => this.spans[b] - this.spans[a] || a - b);
    this.holder.scrollTop = 0;
    this.Draw();
  }

  private Schedule(): void {
    if (this.scheduled) return;
    this.scheduled = true;
    requestAnimationFrame(() => {
      this.scheduled = false;
      this.Draw();
    });
  }

  private Draw(): void {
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
