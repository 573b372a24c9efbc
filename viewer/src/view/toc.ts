// The table of contents: one row per table entry (index, tag, count,
// offset) with a bar for the bytes its block spans up to the next block's
// offset, in table order or largest first. Only the rows in view are drawn.
// It is a list box: the arrows, PageUp, PageDown, Home and End move the
// current row, Enter or Space opens its block.
import type { EntryList } from "./entry_list";

const kRowHeight = 22;

export type TocOrder = "table" | "size";

export class Toc {
  private order: TocOrder = "table";
  // The position of the current row, -1 before the keys moved it.
  private current = -1;
  private largest = 1;
  private readonly list: HTMLElement;
  private scheduled = false;
  private readonly resize = new ResizeObserver(() => this.schedule());
  // Rows that a compare marks: "changed" or "removed".
  private readonly marks = new Map<number, string>();

  constructor(
    private readonly holder: HTMLElement,
    private readonly entries: EntryList,
    private readonly onChoose: (entry: number) => void,
  ) {
    this.list = holder.ownerDocument.createElement("div");
    this.list.className = "toc-list";
    this.list.setAttribute("role", "presentation");
    holder.tabIndex = 0;
    holder.setAttribute("role", "listbox");
    holder.setAttribute("aria-label", "Blocks");
    holder.replaceChildren(this.list);
    holder.onkeydown = (event) => this.onKey(event);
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

  // Marks row `entry` (data-diff) as a compare found it.
  mark(entry: number, kind: string): void {
    this.marks.set(entry, kind);
    this.schedule();
  }

  sort(order: TocOrder): void {
    this.order = order;
    this.current = -1;
    this.holder.scrollTop = 0;
    this.draw();
  }

  private entryAt(position: number): number {
    const bySize = this.order === "size" ? this.entries.bySize : null;
    return bySize ? bySize[position] : position;
  }

  private onKey(event: KeyboardEvent): void {
    const count = this.entries.count;
    if (count === 0) return;
    const page = Math.max(1, Math.floor(this.holder.clientHeight / kRowHeight) - 1);
    const moves: Record<string, number> = { ArrowDown: 1, ArrowUp: -1, PageDown: page, PageUp: -page };
    let position = this.current;
    if (event.key in moves) position = Math.max(0, Math.min(count - 1, position < 0 ? 0 : position + moves[event.key]));
    else if (event.key === "Home") position = 0;
    else if (event.key === "End") position = count - 1;
    else if ((event.key === "Enter" || event.key === " ") && position >= 0) {
      event.preventDefault();
      this.onChoose(this.entryAt(position));
      return;
    } else return;
    event.preventDefault();
    this.current = position;
    const top = position * kRowHeight;
    if (top < this.holder.scrollTop) this.holder.scrollTop = top;
    else if (top + kRowHeight > this.holder.scrollTop + this.holder.clientHeight) {
      this.holder.scrollTop = top + kRowHeight - this.holder.clientHeight;
    }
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
      const isCurrent = position === this.current;
      const span = entries.spans ? entries.spans[index] : 0;
      const row = document.createElement("div");
      row.className = "toc-row";
      row.setAttribute("role", "option");
      row.setAttribute("aria-selected", String(isCurrent));
      row.id = `toc-row-${position}`;
      if (isCurrent) row.classList.add("current");
      row.dataset.entry = String(index);
      row.style.top = `${position * kRowHeight}px`;
      row.title = `${span.toLocaleString("en")} bytes to the next block`;
      const bar = document.createElement("div");
      bar.className = "toc-bar";
      bar.style.width = `${(100 * span) / this.largest}%`;
      const label = document.createElement("span");
      label.textContent = `#${index} ${entries.tag(index)} [${entries.entryCount(index)}] 0x${entries.offset(index).toString(16)}`;
      row.append(bar, label);
      const mark = this.marks.get(index);
      if (mark) {
        row.dataset.diff = mark;
        const said = document.createElement("span");
        said.className = "toc-diff";
        said.textContent = ` ${mark}`;
        row.append(said);
      }
      rows.push(row);
    }
    this.list.replaceChildren(...rows);
    if (this.current >= first && this.current < last)
      this.holder.setAttribute("aria-activedescendant", `toc-row-${this.current}`);
    else this.holder.removeAttribute("aria-activedescendant");
  }
}
