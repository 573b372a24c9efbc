// The view: shows the pieces of the report near the viewport, each placed
// at its height on the report's axis (view/heights.ts), their bytes asked
// of the model as they are needed. The place at the top of the viewport (or
// a jump's target) is held while the heights above it become measured ones.
import type { PieceMessage } from "../protocol";
import type { Encoding } from "../model/decode";
import { textOfBytes } from "../model/decode";
import { Heights, Rate, Scaler } from "./heights";
import { buildPiece, TextSpan } from "./markup";

export type AskPieces = (from: number, to: number) => Promise<{ pieces: PieceMessage[]; pending: boolean }>;

interface Drawn {
  readonly element: HTMLElement;
  readonly texts: TextSpan[];
  readonly message: PieceMessage;
}

// Where the view stands: a byte and the pixels from its top to the view's,
// or the very end.
type Anchor = { offset: number; dy: number } | "end";

export interface IndexShape {
  readonly size: number;
  readonly outerEnd: number;
  readonly rows: number;
  readonly sections: number;
  readonly indexed: number;
}

export class ReportView {
  private readonly heights = new Heights();
  private readonly scaler = new Scaler();
  private readonly drawn = new Map<number, Drawn>();
  private readonly sectionElements = new Map<number, HTMLElement>();
  private readonly canvas: HTMLElement;
  private anchor: Anchor = { offset: 0, dy: 0 };
  private running = false;
  private again = false;
  private disposed = false;
  // The scroll position the view last placed or followed.
  private setScrollTop = 0;
  private lineHeight = 20;
  private pxPerTextByte = 0.1;
  private width = 0;
  private shape: IndexShape = { size: 0, outerEnd: -1, rows: 0, sections: 0, indexed: 0 };
  private readonly stop = new AbortController();
  private readonly resize = new ResizeObserver(() => this.onResize());
  private settled: (() => void)[] = [];
  onStrange: (offset: number) => void = () => {};
  onDrawn: () => void = () => {};
  // Told too, each time the view has drawn (beside onDrawn, which the page sets).
  private readonly drawnListeners = new Set<() => void>();

  constructor(
    private readonly scroller: HTMLElement,
    private readonly encoding: Encoding,
    private readonly ask: AskPieces,
  ) {
    scroller.replaceChildren();
    this.canvas = scroller.ownerDocument.createElement("div");
    this.canvas.className = "canvas";
    scroller.appendChild(this.canvas);
    this.calibrate();
    scroller.addEventListener("scroll", () => this.onScroll(), { passive: true, signal: this.stop.signal });
    this.resize.observe(scroller);
  }

  dispose(): void {
    this.disposed = true;
    this.stop.abort();
    this.resize.disconnect();
  }

  // The index grew: the estimate of what is not drawn follows it.
  setShape(shape: IndexShape): void {
    this.shape = shape;
    this.estimate();
    this.update();
  }

  // The y of the view's top, and the view's height.
  get viewTop(): number {
    return this.scaler.y;
  }

  get viewHeight(): number {
    return this.scroller.clientHeight || 800;
  }

  // The section at the top of the view, among those drawn.
  currentSection(): number {
    const top = this.viewTop + 1;
    let best: Drawn | null = null;
    for (const drawn of this.drawn.values()) {
      if (this.heights.top(drawn.message.start) <= top && (!best || drawn.message.start > best.message.start))
        best = drawn;
    }
    return best ? best.message.section : -1;
  }

  // Moves the view's top to y.
  scrollTo(y: number): Promise<void> {
    const total = this.heights.total;
    const view = this.viewHeight;
    if (y >= total - view) this.anchor = "end";
    else this.anchor = this.anchorAt(Math.max(0, y));
    return this.update();
  }

  scrollToEnd(): Promise<void> {
    this.anchor = "end";
    return this.update();
  }

  // Brings byte `offset` to the top; when `find` names an element of the
  // piece that holds it, that element.
  async showOffset(offset: number, find?: (piece: HTMLElement) => Element | null): Promise<HTMLElement | null> {
    this.anchor = { offset, dy: 0 };
    await this.update();
    const drawn = this.drawnAt(offset);
    if (!drawn) return null;
    const target = find ? find(drawn.element) : drawn.element;
    if (!target) return null;
    const dy = target.getBoundingClientRect().top - drawn.element.getBoundingClientRect().top;
    this.anchor = { offset: drawn.message.start, dy: Math.max(0, dy) };
    await this.update();
    return target as HTMLElement;
  }

  // Brings bytes [offset, offset + length) into view and returns the range
  // of text they show, or null.
  async showBytes(offset: number, length: number): Promise<Range | null> {
    // A scroll not yet followed (its event still to come) is taken first, so
    // that it cannot move the view off these bytes once they are asked for.
    this.takeScroll();
    this.anchor = { offset, dy: -this.viewHeight / 3 };
    await this.update();
    const range = this.rangeOfDrawn(offset, offset + length);
    if (range) {
      const first = this.drawnAt(offset);
      if (first) {
        const dy = range.getBoundingClientRect().top - first.element.getBoundingClientRect().top;
        this.anchor = { offset: first.message.start, dy: dy - this.viewHeight / 3 };
        await this.update();
      }
    }
    return range;
  }

  // The range of text that bytes [from, to) show among the pieces drawn,
  // or null; the view stays where it is.
  rangeOfDrawn(from: number, to: number): Range | null {
    const texts: TextSpan[] = [];
    for (const drawn of [...this.drawn.values()].sort((a, b) => a.message.start - b.message.start)) {
      if (drawn.message.end > from && drawn.message.start < to) texts.push(...drawn.texts);
    }
    return this.rangeOf(texts, from, to);
  }

  // The report byte that character `char` of a drawn text node shows, or -1.
  offsetOfText(node: Node, char: number): number {
    for (const drawn of this.drawn.values()) {
      const span = drawn.texts.find((text) => text.node === node);
      if (!span) continue;
      // The last byte whose text begins at or before the character.
      let low = span.from;
      let high = span.to - 1;
      while (low < high) {
        const middle = Math.ceil((low + high) / 2);
        if (this.charsBefore(span, middle) <= char) low = middle;
        else high = middle - 1;
      }
      return low;
    }
    return -1;
  }

  // Calls `listener` each time the view has drawn; returns what stops it.
  listenDrawn(listener: () => void): () => void {
    this.drawnListeners.add(listener);
    return () => this.drawnListeners.delete(listener);
  }

  // The ranges of text that the drawn pieces show of each span, for the
  // spans (in byte order) that any drawn piece holds; the rest give none.
  drawnRanges(spans: readonly { offset: number; length: number }[]): Range[] {
    let from = Infinity;
    let to = -Infinity;
    for (const drawn of this.drawn.values()) {
      from = Math.min(from, drawn.message.start);
      to = Math.max(to, drawn.message.end);
    }
    let low = 0;
    for (let high = spans.length; low < high;) {
      const middle = (low + high) >> 1;
      if (spans[middle].offset + spans[middle].length <= from) low = middle + 1;
      else high = middle;
    }
    const ranges: Range[] = [];
    for (let i = low; i < spans.length && spans[i].offset < to; i++) {
      const range = this.rangeOfDrawn(spans[i].offset, spans[i].offset + spans[i].length);
      if (range && !range.collapsed) ranges.push(range);
    }
    return ranges;
  }

  private onScroll(): void {
    if (this.takeScroll()) void this.update();
  }

  // Follows the scroller where the reader moved it since the view placed
  // it; true if it moved.
  private takeScroll(): boolean {
    if (this.scroller.scrollTop === this.setScrollTop) return false;
    this.setScrollTop = this.scroller.scrollTop;
    const y = this.scaler.follow(this.scroller.scrollTop, this.heights.total, this.viewHeight);
    this.anchor = y >= this.heights.total - this.viewHeight - 0.5 && y > 0 ? "end" : this.anchorAt(y);
    return true;
  }

  private onResize(): void {
    if (this.canvas.clientWidth !== this.width) {
      const y = this.scaler.y;
      if (this.anchor !== "end") this.anchor = this.anchorAt(y);
      this.calibrate();
      this.heights.clear();
      this.estimate();
      for (const [start, drawn] of this.drawn) this.drop(start, drawn);
    }
    void this.update();
  }

  private anchorAt(y: number): Anchor {
    const offset = this.heights.offsetAt(y);
    return { offset, dy: y - this.heights.top(offset) };
  }

  private yOf(anchor: Anchor): number {
    if (anchor === "end") return this.heights.total - this.viewHeight;
    return this.heights.top(anchor.offset) + anchor.dy;
  }

  // Draws the pieces around the anchor, measures them and places them; runs
  // again when asked while it runs.
  private update(): Promise<void> {
    const settled = new Promise<void>((resolve) => this.settled.push(resolve));
    if (this.running) {
      this.again = true;
      return settled;
    }
    void this.run();
    return settled;
  }

  private async run(): Promise<void> {
    this.running = true;
    this.scroller.dataset.busy = "";
    do {
      this.again = false;
      for (let round = 0; round < 8 && !this.disposed; round++) {
        const view = this.viewHeight;
        const y = Math.max(0, Math.min(this.yOf(this.anchor), this.heights.total - view));
        const from = this.heights.offsetAt(Math.max(0, y - view / 2));
        const to = Math.min(this.shape.size, this.heights.offsetAt(y + 1.5 * view) + 1);
        const gap = this.firstGap(from, to);
        if (gap < 0) break;
        const answer = await this.ask(gap, to);
        if (this.disposed) return;
        const fresh = answer.pieces.filter((piece) => !this.drawn.has(piece.start));
        if (fresh.length === 0) break;
        this.holdAnchor();
        for (const piece of fresh) this.draw(piece);
        for (const piece of fresh) {
          this.heights.measure(piece.start, piece.through, this.drawn.get(piece.start)!.element.offsetHeight);
        }
        this.place();
      }
      if (this.disposed) return;
      this.place();
      this.dropFar();
    } while (this.again);
    this.running = false;
    delete this.scroller.dataset.busy;
    this.onDrawn();
    for (const listener of this.drawnListeners) listener();
    const waiting = this.settled;
    this.settled = [];
    for (const resolve of waiting) resolve();
  }

  // The first byte in [from, to) that no drawn piece holds, or -1.
  private firstGap(from: number, to: number): number {
    const pieces = [...this.drawn.values()].map((drawn) => drawn.message).sort((a, b) => a.start - b.start);
    let at = from;
    for (const piece of pieces) {
      if (piece.through <= at) continue;
      if (piece.start > at) break;
      at = piece.through;
    }
    return at < to && at < this.shape.size ? at : -1;
  }

  // Makes the anchor the start of the drawn piece that holds it, so that it
  // stays where it is while heights change.
  private holdAnchor(): void {
    if (this.anchor === "end") return;
    const drawn = this.drawnAt(this.anchor.offset);
    if (!drawn || drawn.message.start === this.anchor.offset) return;
    const y = this.yOf(this.anchor);
    this.anchor = { offset: drawn.message.start, dy: y - this.heights.top(drawn.message.start) };
  }

  private drawnAt(offset: number): Drawn | null {
    for (const drawn of this.drawn.values()) {
      if (drawn.message.start <= offset && offset < drawn.message.through) return drawn;
    }
    return null;
  }

  private place(): void {
    this.takeScroll();
    const view = this.viewHeight;
    const total = this.heights.total;
    const y = this.yOf(this.anchor);
    const scrollTop = this.scaler.place(y, total, view);
    this.canvas.style.height = `${Math.ceil(Scaler.range(total))}px`;
    if (this.scroller.scrollTop !== scrollTop) {
      this.scroller.scrollTop = scrollTop;
      this.setScrollTop = this.scroller.scrollTop;
    }
    const shift = this.scroller.scrollTop - this.scaler.y;
    for (const drawn of this.drawn.values()) {
      drawn.element.style.top = `${this.heights.top(drawn.message.start) + shift}px`;
    }
  }

  private dropFar(): void {
    const view = this.viewHeight;
    const y = this.scaler.y;
    for (const [start, drawn] of this.drawn) {
      const top = this.heights.top(start);
      const bottom = this.heights.top(drawn.message.through);
      if (bottom < y - 2 * view || top > y + 3 * view) this.drop(start, drawn);
    }
  }

  private draw(piece: PieceMessage): void {
    const document = this.scroller.ownerDocument;
    const element = document.createElement("div");
    element.className = "piece";
    element.dataset.piece = String(piece.piece);
    element.style.top = `${this.heights.top(piece.start)}px`;
    const built = buildPiece(element, {
      bytes: piece.bytes,
      base: piece.start,
      opensSection: piece.piece === 0,
      inSpan: piece.inSpan,
      atEnd: piece.atEnd,
      encoding: this.encoding,
    });
    if (built.strange >= 0) this.onStrange(built.strange);
    const holder = this.sectionElement(piece.section);
    const after = [...holder.children].find((child) => Number((child as HTMLElement).dataset.piece) > piece.piece);
    holder.insertBefore(element, after ?? null);
    this.drawn.set(piece.start, { element, texts: built.texts, message: piece });
  }

  private drop(start: number, drawn: Drawn): void {
    drawn.element.remove();
    this.drawn.delete(start);
    const holder = this.sectionElements.get(drawn.message.section);
    if (holder && holder.childElementCount === 0) {
      holder.remove();
      this.sectionElements.delete(drawn.message.section);
    }
  }

  private sectionElement(key: number): HTMLElement {
    let holder = this.sectionElements.get(key);
    if (holder) return holder;
    holder = this.scroller.ownerDocument.createElement("div");
    holder.className = "section";
    holder.dataset.section = String(key);
    holder.dataset.order = String(key + 1);
    let after: HTMLElement | null = null;
    for (const [other, element] of this.sectionElements) {
      if (other > key && (after === null || Number(after.dataset.section) > other)) after = element;
    }
    this.canvas.insertBefore(holder, after);
    this.sectionElements.set(key, holder);
    return holder;
  }

  // The rates per byte of the parts not drawn: index rows at a line each,
  // sections at their headings' lines and text that wraps at the width.
  private estimate(): void {
    const { size, outerEnd, rows, sections, indexed } = this.shape;
    const rowBytes = rows > 0 && outerEnd > 0 ? outerEnd / rows : 80;
    const rates: Rate[] = [{ from: 0, perByte: this.lineHeight / rowBytes }];
    if (outerEnd >= 0) {
      const sectionBytes = sections > 0 ? Math.max(1, indexed - outerEnd) / sections : 4096;
      const perByte = (2.5 * this.lineHeight) / sectionBytes + this.pxPerTextByte;
      rates.push({ from: outerEnd, perByte });
    }
    this.heights.setEstimate(size, rates);
  }

  // Line height and text height per byte, from a probe drawn like the report.
  private calibrate(): void {
    const document = this.scroller.ownerDocument;
    const probe = document.createElement("div");
    probe.className = "piece";
    probe.style.visibility = "hidden";
    const sample = "-0.123456, 1.5, 300, 12, ".repeat(40);
    probe.textContent = sample;
    this.canvas.appendChild(probe);
    const single = document.createElement("div");
    single.className = "piece";
    single.textContent = "x";
    this.canvas.appendChild(single);
    this.lineHeight = single.offsetHeight || 20;
    this.pxPerTextByte = (probe.offsetHeight || 20) / sample.length;
    this.width = this.canvas.clientWidth;
    probe.remove();
    single.remove();
  }

  private rangeOf(texts: TextSpan[], from: number, to: number): Range | null {
    const first = texts.find((span) => span.to > from);
    if (!first) return null;
    const last = [...texts].reverse().find((span) => span.from < to) ?? first;
    const range = first.node.ownerDocument.createRange();
    range.setStart(first.node, this.charsBefore(first, Math.max(from, first.from)));
    range.setEnd(last.node, this.charsBefore(last, Math.min(to, last.to)));
    return range;
  }

  // How many characters of a text node the bytes before `at` make.
  private charsBefore(span: TextSpan, at: number): number {
    if (at <= span.from) return 0;
    const drawn = this.drawnAt(span.from);
    if (!drawn) return 0;
    const base = drawn.message.start;
    return Math.min(
      textOfBytes(drawn.message.bytes, span.from - base, at - base, this.encoding).length,
      span.node.length,
    );
  }
}
