// The bytes beside the fields: the hex pane and the inspector shown while
// the page has the model behind the report, and the selection between
// them. A field line clicked in the report (an array's element, for an
// array line) has its bytes selected in the pane; a byte picked in the pane
// has the line that shows it brought into view in the report. Both sides
// highlight it, then `data-selected` and the mark "selected" tell that it
// is shown. Until something is selected, the pane follows the report: it
// shows the bytes of the block whose section is at the report's top. A long
// array line whose bytes the pane shows is warmed in the model's worker,
// so that the first pick deep in it is answered as fast as later ones.
import { currentModel, onModelChange, type ShownModel } from "../convert/current_model";
import type { FieldLine } from "../model/field_map";
import type { ArrayLine } from "../model/element_scan";
import { kFormElements, kFormHidden, kFormWords, kNoRow } from "../model/map_form";
import { currentReport, type Shown } from "../show_report";
import { HexPane } from "./hex_pane";
import { Inspector, type Place } from "./inspector";

const root = document.documentElement;
const byId = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;

// Bytes of a line read for its label.
const kLabelBytes = 256;
const kUnshown = "not shown in the report: ";
// Array lines longer than this are warmed while the pane shows their bytes.
const kWarmBytes = 1 << 20;

interface Selected {
  readonly modelAt: number;
  readonly length: number;
}

export class Selection {
  private readonly section = byId("bytes");
  private readonly hex = new HexPane(byId("hex"));
  private readonly inspector = new Inspector(byId("inspector"));
  private readonly reportHolder = byId("report");
  private model: ShownModel | null = null;
  private selected: Selected | null = null;
  // Counts the selections begun: one that a later one overtook stops.
  private ticket = 0;
  private followed = -1;
  private following = false;
  // Where the outer section's bytes are: the reference table's offset.
  private tableAt = 0;
  // The line last found at the pane's view, warmed where it is a long array.
  private viewLine: FieldLine | null = null;

  constructor() {
    this.hex.onPick = (offset) => void this.selectByte(offset);
    this.hex.onView = (offset) => void this.warmAt(offset);
    onModelChange((model) => this.setModel(model));
    new MutationObserver(() => this.showOrHide()).observe(root, {
      attributes: true,
      attributeFilter: ["data-mode", "data-state"],
    });
    this.reportHolder.addEventListener("click", (event) => this.onReportClick(event));
    this.reportHolder.addEventListener("keydown", (event) => this.onReportKey(event));
    this.reportHolder.addEventListener("scroll", () => this.follow(), { passive: true });
    document.addEventListener("keydown", (event) => {
      if (event.key !== "Escape" || !this.selected) return;
      const target = event.target as HTMLElement;
      if (["input", "select", "textarea"].includes(target.localName)) return;
      this.clear();
    });
    this.setModel(currentModel());
  }

  private setModel(model: ShownModel | null): void {
    this.model = model;
    this.viewLine = null;
    this.clear();
    void this.hex.setModel(model?.file ?? null);
    this.tableAt = 0;
    if (model) {
      void model.file
        .slice(4, 8)
        .arrayBuffer()
        .then((bytes) => {
          if (this.model === model && bytes.byteLength === 4) this.tableAt = new DataView(bytes).getUint32(0, true);
        });
    }
    this.showOrHide();
  }

  private showOrHide(): void {
    const shown = this.model !== null && root.dataset.state === "ready" && root.dataset.mode !== "compare";
    if (shown === !this.section.hidden) return;
    this.section.hidden = !shown;
    if (shown) this.follow();
  }

  // Lets go of the selection on both sides; the pane follows the report again.
  // `data-selected` goes once the pane is drawn without it.
  clear(): void {
    const ticket = ++this.ticket;
    this.selected = null;
    if ("highlights" in CSS) CSS.highlights.delete("selected");
    this.inspector.clear();
    void this.hex.clear().then(() => {
      if (ticket === this.ticket) delete root.dataset.selected;
    });
    this.followed = -1;
    this.follow();
  }

  // Shows the bytes of the block at the report's top, once a frame.
  private follow(): void {
    if (this.following || this.selected || !this.model) return;
    this.following = true;
    requestAnimationFrame(() => {
      this.following = false;
      const shown = currentReport();
      if (!shown?.view || this.selected || this.section.hidden) return;
      const section = shown.view.currentSection();
      const at = section >= 0 && section < shown.entries.count ? shown.entries.offset(section) : this.tableAt;
      if (at === this.followed) return;
      this.followed = at;
      void this.hex.showAt(at);
    });
  }

  // Has the worker count the long array line that shows model byte
  // `offset`, so that a pick in it finds its element from a checkpoint.
  private async warmAt(offset: number): Promise<void> {
    const model = this.model;
    const seen = this.viewLine;
    if (!model || (seen && offset >= seen.modelAt && offset < seen.modelAt + seen.length)) return;
    const line = await model.map.lineAtModel(offset);
    const shown = currentReport();
    if (this.model !== model || !line || !shown) return;
    this.viewLine = line;
    if (isArray(line) && line.reportEnd - line.reportAt > kWarmBytes) shown.client.warm(arrayLine(line));
  }

  private onReportClick(event: MouseEvent): void {
    const target = event.target as HTMLElement;
    if (!this.model || target.closest("a[href]") || !window.getSelection()?.isCollapsed) return;
    const caret = document.caretPositionFromPoint(event.clientX, event.clientY);
    if (caret) this.selectAtText(caret.offsetNode, caret.offset);
  }

  // Enter selects the line where the reader's caret or text selection is.
  private onReportKey(event: KeyboardEvent): void {
    if (event.key !== "Enter" || !this.model) return;
    const focus = window.getSelection();
    if (!focus?.focusNode || !this.reportHolder.contains(focus.focusNode)) return;
    event.preventDefault();
    this.selectAtText(focus.focusNode, focus.focusOffset);
  }

  private selectAtText(node: Node, char: number): void {
    const offset = currentReport()?.view?.offsetOfText(node, char) ?? -1;
    if (offset >= 0) void this.selectLine(offset);
  }

  // Selects the field line that report byte `offset` is part of: for an
  // array line, the element whose text holds it (the whole line where it
  // is none's, such as the label).
  async selectLine(offset: number): Promise<void> {
    const model = this.model;
    const shown = currentReport();
    if (!model || !shown?.view) return;
    const ticket = ++this.ticket;
    const line = await model.map.lineAtReport(offset);
    if (ticket !== this.ticket || !line || line.kind !== "line") return;
    let modelAt = line.modelAt;
    let length = line.length;
    let text = { from: line.reportAt, to: line.reportEnd };
    let element = -1;
    if (isArray(line)) {
      const found = await shown.client.element(arrayLine(line), { at: offset });
      if (ticket !== this.ticket) return;
      if (found) {
        element = found.index;
        modelAt += element * line.elementSize;
        length = line.elementSize;
        text = found;
      }
    }
    const range = shown.view.rangeOfDrawn(text.from, text.to);
    await this.show(ticket, { modelAt, length }, modelAt, line, element, range);
  }

  // Selects the field that holds model byte `offset`; where no line shows
  // it, its hidden run (the report brought to where the text after the run
  // begins) or the byte alone, and says which.
  async selectByte(offset: number): Promise<void> {
    const model = this.model;
    const shown = currentReport();
    if (!model || !shown?.view) return;
    const ticket = ++this.ticket;
    const line = await model.map.lineAtModel(offset);
    if (ticket !== this.ticket) return;
    if (!line) {
      await this.show(ticket, { modelAt: offset, length: 1 }, offset, null, -1, null);
      return;
    }
    const selected = { modelAt: line.modelAt, length: line.length };
    if (line.form === kFormHidden) {
      await shown.view.showBytes(line.reportAt, 0);
      if (ticket !== this.ticket) return;
      await this.show(ticket, selected, offset, line, -1, null);
      return;
    }
    let text = { from: line.reportAt, to: line.reportEnd };
    let element = -1;
    if (isArray(line)) {
      element = Math.floor((offset - line.modelAt) / line.elementSize);
      selected.modelAt = line.modelAt + element * line.elementSize;
      selected.length = line.elementSize;
      const found = await shown.client.element(arrayLine(line), { index: element });
      if (ticket !== this.ticket) return;
      if (found) text = found;
    }
    const range = await shown.view.showBytes(text.from, text.to - text.from);
    await this.show(ticket, selected, offset, line, element, range);
  }

  // Shows the selection on both sides, then tells that it is shown.
  private async show(
    ticket: number,
    selected: Selected,
    cursor: number,
    line: FieldLine | null,
    element: number,
    range: Range | null,
  ): Promise<void> {
    const model = this.model;
    const shown = currentReport();
    if (!model || !shown || ticket !== this.ticket) return;
    this.selected = selected;
    if ("highlights" in CSS) {
      if (range) CSS.highlights.set("selected", new Highlight(range));
      else CSS.highlights.delete("selected");
    }
    // The bytes to read, a shown line's head for its label, and the pane, at once.
    const labelled = line && line.form !== kFormHidden ? line : null;
    const [bytes, head] = await Promise.all([
      model.file.slice(selected.modelAt, selected.modelAt + 4).arrayBuffer(),
      labelled
        ? bytesOf(shown, labelled.reportAt, Math.min(labelled.reportEnd, labelled.reportAt + kLabelBytes))
        : null,
      this.hex.select(selected.modelAt, selected.length, cursor),
    ]);
    if (ticket !== this.ticket) return;
    const place = labelled && head ? placeOf(labelled, element, head) : unshown(line);
    this.inspector.show(selected.modelAt, selected.length, new Uint8Array(bytes), place);
    root.dataset.selected = `${selected.modelAt}+${selected.length}`;
    performance.clearMarks("selected");
    performance.mark("selected");
  }
}

// Why no line shows the bytes selected: they are `hidden`'s run, or in no
// block's record.
function unshown(hidden: FieldLine | null): string {
  if (!hidden) return `${kUnshown}between blocks`;
  return `${kUnshown}hidden bytes of ${hidden.sectionTag} #${hidden.sectionRow}, record ${hidden.record}`;
}

const arrayLine = (line: FieldLine): ArrayLine => ({ at: line.reportAt, end: line.reportEnd, form: line.form });

function isArray(line: FieldLine): boolean {
  // Forms whose bytes are elements, each `elementSize` long, shown in turn.
  return (line.form === kFormWords || line.form === kFormElements) && line.elementSize > 0;
}

// The report's bytes [from, to).
async function bytesOf(shown: Shown, from: number, to: number): Promise<Uint8Array> {
  const { pieces } = await shown.client.pieces(from, to);
  const bytes = new Uint8Array(Math.max(0, to - from));
  for (const piece of pieces) {
    const start = Math.max(piece.start, from);
    const until = Math.min(piece.end, to);
    if (until > start) bytes.set(piece.bytes.subarray(start - piece.start, until - piece.start), start - from);
  }
  return bytes;
}

// The field a line shows, named as the report names it: its label is the
// text of its first bold run, less the " = " or ":" after it (the block's
// tag where it has none); an array's element is named by its index.
function placeOf(line: FieldLine, element: number, head: Uint8Array): Place {
  const text = new TextDecoder("windows-1252").decode(head);
  const bold = /<b>(.*?)<\/b>/.exec(text)?.[1] ?? "";
  const label = bold
    .replace(/(?: = \{?|:)\s*$/, "")
    .replace(/&lt;/g, "<")
    .replace(/&gt;/g, ">")
    .replace(/&amp;/g, "&");
  const named = label || line.sectionTag;
  return {
    tag: line.sectionTag,
    row: line.sectionRow === kNoRow ? -1 : line.sectionRow,
    record: line.record,
    label: element >= 0 ? `${named}[${element}]` : named,
  };
}
