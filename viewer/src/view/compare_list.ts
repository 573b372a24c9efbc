// The summary of a compare as it runs: the counts of blocks added, removed
// and changed, then one entry per block difference with its tag, rows, how
// many fields or elements differ and its first differing lines, both texts
// of each. It is a list box: the arrows, Home and End move the current
// entry, Enter or Space (or a click) chooses it. `holder` carries
// data-state ("running", then "done") and data-count, the differences found.
import type { BlockDifference, CompareSummary, LineDifference } from "../compare/protocol";

// What an entry shows of a text at most, and the entries listed at most
// (the keys still go to every difference kept).
const kShownChars = 160;
const kListedDifferences = 1000;
// The lines and elements kept at most, so that two reports unlike
// throughout keep the page within its memory: blocks past it are counted.
const kKeptParts = 50_000;

const partsOf = (block: BlockDifference) =>
  block.lines.reduce((parts, line) => parts + Math.max(1, line.elements.length), 1);

const clip = (text: string) => (text.length > kShownChars ? `${text.slice(0, kShownChars)}…` : text);
const plural = (count: number, one: string, many = `${one}s`) =>
  `${count.toLocaleString("en")} ${count === 1 ? one : many}`;

export class CompareList {
  private readonly head: HTMLElement;
  private readonly list: HTMLOListElement;
  private readonly blocks: BlockDifference[] = [];
  private readonly counts = { added: 0, removed: 0, changed: 0 };
  private keptParts = 0;
  private unkept = 0;
  private current = -1;

  constructor(
    private readonly holder: HTMLElement,
    names: { left: string; right: string },
    private readonly onChoose: (index: number) => void,
  ) {
    const document = holder.ownerDocument;
    const compared = document.createElement("div");
    compared.className = "compare-names";
    compared.textContent = `${names.left} (left) compared with ${names.right} (right)`;
    this.head = document.createElement("div");
    this.head.className = "compare-head";
    this.list = document.createElement("ol");
    this.list.tabIndex = 0;
    this.list.setAttribute("role", "listbox");
    this.list.setAttribute("aria-label", "Differences");
    this.list.onkeydown = (event) => this.onKey(event);
    this.list.onclick = (event) => {
      const item = (event.target as HTMLElement).closest<HTMLElement>("[data-index]");
      if (item) this.choose(Number(item.dataset.index));
    };
    holder.replaceChildren(compared, this.head, this.list);
    holder.hidden = false;
    holder.dataset.state = "running";
    holder.dataset.count = "0";
    this.showHead(0, null);
  }

  get count(): number {
    return this.blocks.length;
  }

  block(index: number): BlockDifference {
    return this.blocks[index];
  }

  progress(fraction: number): void {
    this.showHead(fraction, null);
  }

  // Takes the blocks found; returns those kept.
  add(blocks: BlockDifference[]): BlockDifference[] {
    const kept: BlockDifference[] = [];
    for (const block of blocks) {
      this.counts[block.kind]++;
      if (this.unkept > 0 || this.keptParts + partsOf(block) > kKeptParts) {
        ++this.unkept;
        continue;
      }
      this.keptParts += partsOf(block);
      const index = this.blocks.length;
      this.blocks.push(block);
      kept.push(block);
      if (index < kListedDifferences) this.list.appendChild(this.entry(block, index));
    }
    this.holder.dataset.count = String(this.blocks.length);
    return kept;
  }

  done(summary: CompareSummary): void {
    this.showHead(1, summary);
    this.holder.dataset.state = "done";
  }

  failed(reason: string): void {
    this.head.textContent = `The compare stopped: ${reason}`;
    this.holder.dataset.state = "done";
  }

  // Makes entry `index` the current one, in view in the list.
  mark(index: number): void {
    const items = this.list.children;
    items[this.current]?.setAttribute("aria-selected", "false");
    this.current = index;
    const item = items[index] as HTMLElement | undefined;
    if (!item) return this.list.removeAttribute("aria-activedescendant");
    item.setAttribute("aria-selected", "true");
    this.list.setAttribute("aria-activedescendant", item.id);
    item.scrollIntoView({ block: "nearest" });
  }

  private choose(index: number): void {
    this.mark(index);
    this.onChoose(index);
  }

  private onKey(event: KeyboardEvent): void {
    const last = Math.min(this.blocks.length, kListedDifferences) - 1;
    if (last < 0) return;
    const moves: Record<string, number> = { ArrowDown: 1, ArrowUp: -1 };
    let index = this.current;
    if (event.key in moves) index = Math.max(0, Math.min(last, index < 0 ? 0 : index + moves[event.key]));
    else if (event.key === "Home") index = 0;
    else if (event.key === "End") index = last;
    else if ((event.key === "Enter" || event.key === " ") && index >= 0) {
      event.preventDefault();
      this.choose(index);
      return;
    } else return;
    event.preventDefault();
    this.mark(index);
  }

  private showHead(fraction: number, summary: CompareSummary | null): void {
    const { added, removed, changed } = summary ?? this.counts;
    const total = added + removed + changed;
    let text =
      total === 0 && summary
        ? "No difference: the two reports show the same blocks and lines"
        : `${plural(total, "block")} differ${total === 1 ? "s" : ""}: ${added.toLocaleString("en")} added, ` +
          `${removed.toLocaleString("en")} removed, ${changed.toLocaleString("en")} changed`;
    if (this.blocks.length > kListedDifferences) text += `, the first ${kListedDifferences} listed`;
    if (this.unkept > 0) text += `; the first ${plural(this.blocks.length, "block")} kept, the rest only counted`;
    if (!summary) text = `Comparing, ${Math.floor(fraction * 100)}%: ${text}`;
    else if (!summary.complete) text += `; not all compared${summary.stopped ? `: ${summary.stopped}` : ""}`;
    this.head.textContent = text;
  }

  private entry(block: BlockDifference, index: number): HTMLElement {
    const document = this.holder.ownerDocument;
    const item = document.createElement("li");
    item.id = `difference-${index}`;
    item.dataset.index = String(index);
    item.dataset.kind = block.kind;
    item.setAttribute("role", "option");
    item.setAttribute("aria-selected", "false");
    const title = document.createElement("div");
    title.className = "compare-title";
    const rows =
      block.kind === "added"
        ? `right #${block.rightRow}`
        : block.kind === "removed"
          ? `left #${block.leftRow}`
          : block.leftRow === block.rightRow
            ? `#${block.leftRow}`
            : `#${block.leftRow} / #${block.rightRow}`;
    const kind = document.createElement("span");
    kind.className = "compare-kind";
    kind.textContent = block.kind;
    title.append(kind, ` ${block.tag} ${rows}`);
    if (block.kind === "changed")
      title.append(
        `: ${plural(block.differing, "field or element", "fields or elements")} differ${block.differing === 1 ? "s" : ""}`,
      );
    item.appendChild(title);
    for (const line of block.lines) item.appendChild(this.line(line));
    return item;
  }

  private line(line: LineDifference): HTMLElement {
    const document = this.holder.ownerDocument;
    const row = document.createElement("div");
    row.className = "compare-line";
    const label = document.createElement("span");
    label.className = "compare-label";
    // The texts hold the label: the entry names the record.
    label.textContent = line.record < 0 ? "heading:" : `record ${line.record}:`;
    row.append(label, " ");
    const texts = (left: string, right: string, present: [boolean, boolean]) => {
      const was = document.createElement("del");
      was.textContent = present[0] ? clip(left) : "(none)";
      const now = document.createElement("ins");
      now.textContent = present[1] ? clip(right) : "(none)";
      return [was, " → ", now];
    };
    if (line.elementsDiffering === 0) {
      row.append(...texts(line.leftText, line.rightText, [line.left !== null, line.right !== null]));
      return row;
    }
    row.append("first differing elements");
    if (line.label) row.append(` of ${line.label}`);
    line.elements.forEach((element, i) => {
      row.append(i === 0 ? " " : ", ", `[${element.index}] `);
      row.append(...texts(element.leftText, element.rightText, [element.left !== null, element.right !== null]));
    });
    const more = line.elementsDiffering - line.elements.length;
    if (more > 0) row.append(` … and ${more.toLocaleString("en")} more`);
    return row;
  }
}
