// The list of a find's matches as they come: the running total, a Stop
// button while the search runs, then each listed match with its section and
// the text around it. Choosing one (click, Enter or Space) hands it to
// `onChoose`. `holder` carries data-state ("running", then "done") and
// data-count, the total so far.
import { kListedMatches } from "../model/find";
import type { MatchMessage } from "../protocol";

export class FindList {
  private readonly head: HTMLElement;
  private readonly list: HTMLOListElement;
  private readonly stopButton: HTMLButtonElement;
  private readonly matches: MatchMessage[] = [];
  private total = 0;
  private focused = -1;

  constructor(
    private readonly holder: HTMLElement,
    private readonly onChoose: (match: MatchMessage, index: number, fromList: boolean) => void,
    onStop: () => void,
  ) {
    const document = holder.ownerDocument;
    this.head = document.createElement("div");
    this.head.className = "find-head";
    this.stopButton = document.createElement("button");
    this.stopButton.type = "button";
    this.stopButton.textContent = "Stop";
    this.stopButton.className = "find-stop";
    this.stopButton.onclick = () => {
      onStop();
      this.finish();
    };
    this.list = document.createElement("ol");
    this.list.setAttribute("aria-label", "Matches");
    holder.replaceChildren(this.head, this.list);
    holder.dataset.state = "running";
    holder.dataset.count = "0";
    this.showHead(true);
  }

  // Matches found since the last call, and the total so far.
  add(matches: MatchMessage[], total: number, searchedShare: number, done: boolean): void {
    const document = this.holder.ownerDocument;
    for (const match of matches) {
      const index = this.matches.length;
      this.matches.push(match);
      const item = document.createElement("li");
      item.dataset.section = String(match.section);
      const where = document.createElement("span");
      where.className = "find-where";
      where.textContent = match.where;
      const hit = document.createElement("mark");
      hit.textContent = match.text;
      item.append(where, ` ${match.before}`, hit, match.after);
      item.tabIndex = 0;
      item.onclick = () => this.choose(index, true);
      item.onkeydown = (event) => {
        if (event.key === "Enter" || event.key === " ") {
          event.preventDefault();
          this.choose(index, true);
        }
      };
      this.list.appendChild(item);
    }
    this.total = total;
    this.holder.dataset.count = String(total);
    if (done) this.finish();
    else this.showHead(true, searchedShare);
  }

  // The next (step 1) or previous (-1) match after the one chosen last.
  step(direction: 1 | -1): void {
    if (this.matches.length === 0) return;
    const next = this.focused < 0 ? (direction > 0 ? 0 : this.matches.length - 1) : this.focused + direction;
    this.choose((next + this.matches.length) % this.matches.length, false);
  }

  // Marks match `index` as the one chosen (as when history returns to it).
  mark(index: number): void {
    const items = this.list.children;
    items[this.focused]?.classList.remove("chosen");
    items[this.focused]?.removeAttribute("aria-current");
    this.focused = index;
    items[index]?.classList.add("chosen");
    items[index]?.setAttribute("aria-current", "true");
    (items[index] as HTMLElement | undefined)?.scrollIntoView({ block: "nearest" });
  }

  get count(): number {
    return this.matches.length;
  }

  private choose(index: number, fromList: boolean): void {
    this.mark(index);
    this.onChoose(this.matches[index], index, fromList);
  }

  private finish(): void {
    this.holder.dataset.state = "done";
    this.showHead(false);
  }

  private showHead(running: boolean, share = 0): void {
    const total = this.total;
    let text =
      total === 0
        ? "No match"
        : `${total.toLocaleString("en")} match${total === 1 ? "" : "es"}` +
          (total > kListedMatches ? `, the first ${kListedMatches} listed` : "");
    if (running) text = `${total === 0 ? "Searching" : text}, ${Math.floor(share * 100)}% searched `;
    this.head.textContent = text;
    if (running) this.head.appendChild(this.stopButton);
  }
}
