// The view: shows the pieces of the report near the viewport, each
// absolutely placed at its reserved height. Heights start as estimates and
// become measured ones as pieces are drawn; the piece at the top of the
// viewport (or a jump's target) is held in place while heights above it
// change. Reports taller than a browser can scroll are mapped onto a
// shorter scroll range.
import { TextOfBytes } from "./decode";
import { BuildPiece, TextSpan } from "./markup";
import { kRowsPerPiece, PieceAt, PieceEnd, ReportModel, SectionAt } from "./report_model";
import { LastAtMost } from "./sorted";

const kMaxScrollHeight = 16_000_000;

interface Drawn {
  readonly element: HTMLElement;
  readonly texts: TextSpan[];
  measured: boolean;
}

interface Anchor {
  piece: number;
  offset: number;
}

export class ReportView {
  private readonly sectionOf: Int32Array;
  private readonly firstPiece: Int32Array;
  private readonly heights: Float64Array;
  private readonly tops: Float64Array;
  private topsStale = true;
  private readonly drawn = new Map<number, Drawn>();
  private readonly sectionElements = new Map<number, HTMLElement>();
  private readonly canvas: HTMLElement;
  private virtualTop = 0;
  private setScrollTop = -1;
  private scheduled = false;
  private lineHeight = 20;
  private pxPerSpanByte = 0.2;
  private pxPerRecordByte = 0.5;
  private width = 0;
  private readonly stop = new AbortController();
  private readonly resize = new ResizeObserver(() => this.OnResize());
  onStrange: (offset: number) => void = () => {};

  constructor(private readonly scroller: HTMLElement, private readonly model: ReportModel) {
    let count = 0;
    for (const section of model.sections) count += section.pieces.length;
    this.sectionOf = new Int32Array(count);
    this.firstPiece = new Int32Array(model.sections.length + 1);
    let piece = 0;
    model.sections.forEach((section, index) => {
      this.firstPiece[index] = piece;
      for (let i = 0; i < section.pieces.length; i++) this.sectionOf[piece++] = index;
    });
    this.firstPiece[model.sections.length] = count;
    this.heights = new Float64Array(count);
    this.tops = new Float64Array(count + 1);
    scroller.replaceChildren();
    this.canvas = scroller.ownerDocument.createElement("div");
    this.canvas.className = "canvas";
    scroller.appendChild(this.canvas);
    this.Calibrate();
    for (let i = 0; i < count; i++) this.heights[i] = this.Estimate(i);
    scroller.addEventListener("scroll", () => this.OnScroll(), { passive: true, signal: this.stop.signal });
    this.resize.observe(scroller);
  }

  // Stops following the scroller, for the next report to take it over.
  Dispose(): void {
    this.stop.abort();
    this.resize.disconnect();
  }

  get pieceCount(): number {
    return this.sectionOf.length;
  }

  // Draws what the viewport shows.
  Show(): void {
    this.Update(this.AnchorAtTop());
  }

  // The section index at the top of the viewport.
  CurrentSection(): number {
    return this.sectionOf[this.PieceAtY(this.virtualTop + 1)];
  }

  // Brings section `index` (0 is the outer section) to the top.
  ShowSection(index: number): HTMLElement | null {
    const name = this.model.sections[index].name;
    return this.ShowElement(this.firstPiece[index], (element) => element.querySelector(`a[name='${name}']`) ?? element);
  }

  // Brings index row `row` to the top.
  ShowRow(row: number): HTMLElement | null {
    const piece = Math.floor(row / kRowsPerPiece);
    return this.ShowElement(piece, (element) => element.querySelector(`a[name='i_${row}']`));
  }

  // Brings bytes [offset, offset + length) into view and returns the range
  // of text they show, or null. The bytes may run on into the next pieces,
  // which are drawn too.
  ShowBytes(offset: number, length: number): Range | null {
    const sectionIndex = SectionAt(this.model, offset);
    const section = this.model.sections[sectionIndex];
    const piece = this.firstPiece[sectionIndex] + PieceAt(section, offset);
    const lastPiece = this.firstPiece[sectionIndex] + PieceAt(section, offset + Math.max(1, length) - 1);
    const drawn = this.Draw(piece);
    const texts = [...drawn.texts];
    for (let next = piece + 1; next <= lastPiece; next++) texts.push(...this.Draw(next).texts);
    this.MeasureDrawn();
    const range = RangeOf(texts, offset, offset + length, this.model);
    const pieceTop = drawn.element.getBoundingClientRect().top;
    const rangeTop = range ? range.getBoundingClientRect().top - pieceTop : 0;
    this.Update({ piece, offset: rangeTop - this.scroller.clientHeight / 3 });
    return range;
  }

  private ShowElement(piece: number, find: (element: HTMLElement) => Element | null): HTMLElement | null {
    if (piece >= this.pieceCount) return null;
    const drawn = this.Draw(piece);
    this.MeasureDrawn();
    const target = find(drawn.element);
    if (!target) return null;
    const offset = target.getBoundingClientRect().top - drawn.element.getBoundingClientRect().top;
    this.Update({ piece, offset: Math.max(0, offset) });
    return target as HTMLElement;
  }

  private OnScroll(): void {
    if (this.scroller.scrollTop === this.setScrollTop) return;
    this.virtualTop = this.VirtualOf(this.scroller.scrollTop);
    this.setScrollTop = -1;
    if (this.scheduled) return;
    this.scheduled = true;
    requestAnimationFrame(() => {
      this.scheduled = false;
      this.Update(this.AnchorAtTop());
    });
  }

  // A new width rewraps every piece: heights go back to estimates, and the
  // pieces drawn are measured again.
  private OnResize(): void {
    const anchor = this.AnchorAtTop();
    if (this.canvas.clientWidth !== this.width) {
      this.Calibrate();
      for (const drawn of this.drawn.values()) drawn.measured = false;
      for (let i = 0; i < this.pieceCount; i++) this.heights[i] = this.Estimate(i);
      this.topsStale = true;
    }
    this.Update(anchor);
  }

  // Draws the pieces around the anchor, measures them, keeps the anchor in
  // place and drops the pieces far from view.
  private Update(anchor: Anchor): void {
    const view = this.scroller.clientHeight || 800;
    for (let round = 0; round < 4; round++) {
      this.Tops();
      this.virtualTop = this.tops[anchor.piece] + anchor.offset;
      this.ClampTop(view);
      const from = this.PieceAtY(this.virtualTop - view / 2);
      const to = this.PieceAtY(this.virtualTop + view * 1.5);
      let drewNew = false;
      for (let piece = from; piece <= to; piece++) {
        if (!this.drawn.has(piece)) {
          this.Draw(piece);
          drewNew = true;
        }
      }
      const changed = this.MeasureDrawn();
      if (!drewNew && !changed) break;
    }
    this.Tops();
    this.virtualTop = this.tops[anchor.piece] + anchor.offset;
    this.ClampTop(view);
    const keepFrom = this.PieceAtY(this.virtualTop - view * 2);
    const keepTo = this.PieceAtY(this.virtualTop + view * 3);
    for (const [piece, drawn] of this.drawn) {
      if (piece < keepFrom || piece > keepTo) this.Drop(piece, drawn);
    }
    this.Place();
  }

  private AnchorAtTop(): Anchor {
    this.Tops();
    const piece = this.PieceAtY(this.virtualTop);
    return { piece, offset: this.virtualTop - this.tops[piece] };
  }

  private ClampTop(view: number): void {
    const total = this.tops[this.pieceCount];
    this.virtualTop = Math.max(0, Math.min(this.virtualTop, total - view));
  }

  private Place(): void {
    const total = this.tops[this.pieceCount];
    const physical = Math.min(total, kMaxScrollHeight);
    this.canvas.style.height = `${physical}px`;
    const scrollTop = Math.round(this.PhysicalOf(this.virtualTop));
    if (this.scroller.scrollTop !== scrollTop) {
      this.scroller.scrollTop = scrollTop;
      this.setScrollTop = this.scroller.scrollTop;
    }
    const shift = this.scroller.scrollTop - this.virtualTop;
    for (const [piece, drawn] of this.drawn) {
      drawn.element.style.top = `${this.tops[piece] + shift}px`;
    }
  }

  private Scale(): number {
    const view = this.scroller.clientHeight || 800;
    const total = this.tops[this.pieceCount];
    if (total <= kMaxScrollHeight) return 1;
    return (total - view) / (kMaxScrollHeight - view);
  }

  private VirtualOf(scrollTop: number): number {
    return scrollTop * this.Scale();
  }

  private PhysicalOf(virtualTop: number): number {
    return virtualTop / this.Scale();
  }

  private Draw(piece: number): Drawn {
    const existing = this.drawn.get(piece);
    if (existing) return existing;
    const sectionIndex = this.sectionOf[piece];
    const section = this.model.sections[sectionIndex];
    const inSection = piece - this.firstPiece[sectionIndex];
    const document = this.scroller.ownerDocument;
    const element = document.createElement("div");
    element.className = "piece";
    element.dataset.piece = String(inSection);
    element.style.top = `${this.tops[piece]}px`;
    const built = BuildPiece(element, this.model.bytes, section.pieces[inSection], PieceEnd(section, inSection),
                             inSection === 0, section.inSpan[inSection], this.model.encoding);
    if (built.strange >= 0) this.onStrange(built.strange);
    const holder = this.SectionElement(sectionIndex);
    const after = [...holder.children].find((child) => Number((child as HTMLElement).dataset.piece) > inSection);
    holder.insertBefore(element, after ?? null);
    const drawn = { element, texts: built.texts, measured: false };
    this.drawn.set(piece, drawn);
    return drawn;
  }

  private Drop(piece: number, drawn: Drawn): void {
    drawn.element.remove();
    this.drawn.delete(piece);
    const sectionIndex = this.sectionOf[piece];
    const holder = this.sectionElements.get(sectionIndex);
    if (holder && holder.childElementCount === 0) {
      holder.remove();
      this.sectionElements.delete(sectionIndex);
    }
  }

  private SectionElement(index: number): HTMLElement {
    let holder = this.sectionElements.get(index);
    if (holder) return holder;
    holder = this.scroller.ownerDocument.createElement("div");
    holder.className = "section";
    holder.dataset.section = String(this.model.sections[index].key);
    let after: HTMLElement | null = null;
    for (const [other, element] of this.sectionElements) {
      if (other > index && (after === null || Number(after.dataset.order) > other)) after = element;
    }
    holder.dataset.order = String(index);
    this.canvas.insertBefore(holder, after);
    this.sectionElements.set(index, holder);
    return holder;
  }

  // Reads the height of every drawn piece not yet measured; true if any
  // reserved height changed.
  private MeasureDrawn(): boolean {
    let changed = false;
    for (const [piece, drawn] of this.drawn) {
      if (drawn.measured) continue;
      const height = drawn.element.offsetHeight;
      drawn.measured = true;
      if (height !== this.heights[piece]) {
        this.heights[piece] = height;
        this.topsStale = true;
        changed = true;
      }
    }
    return changed;
  }

  private Tops(): void {
    if (!this.topsStale) return;
    let top = 0;
    for (let i = 0; i < this.pieceCount; i++) {
      this.tops[i] = top;
      top += this.heights[i];
    }
    this.tops[this.pieceCount] = top;
    this.topsStale = false;
  }

  // The piece that covers virtual position y.
  private PieceAtY(y: number): number {
    const tops = this.tops;
    return LastAtMost(this.pieceCount, y, (piece) => tops[piece]);
  }

  // Line height and text width per byte, from a probe drawn like the report.
  private Calibrate(): void {
    const probe = this.scroller.ownerDocument.createElement("div");
    probe.className = "piece";
    probe.style.visibility = "hidden";
    const sample = "-0.123456, 1.5, 300, 12, ".repeat(40);
    probe.textContent = sample;
    this.canvas.appendChild(probe);
    const single = this.scroller.ownerDocument.createElement("div");
    single.className = "piece";
    single.textContent = "x";
    this.canvas.appendChild(single);
    this.lineHeight = single.offsetHeight || 20;
    const area = probe.offsetHeight * (probe.offsetWidth || 800);
    const width = this.canvas.clientWidth || 800;
    this.pxPerSpanByte = area / sample.length / width;
    this.pxPerRecordByte = this.lineHeight / 40;
    this.width = this.canvas.clientWidth;
    probe.remove();
    single.remove();
  }

  private Estimate(piece: number): number {
    const sectionIndex = this.sectionOf[piece];
    const section = this.model.sections[sectionIndex];
    const inSection = piece - this.firstPiece[sectionIndex];
    const bytes = PieceEnd(section, inSection) - section.pieces[inSection];
    if (section.key < 0) return (Math.min(kRowsPerPiece, bytes / 60) + (inSection === 0 ? 2 : 0)) * this.lineHeight;
    const perByte = section.inSpan[inSection] ? this.pxPerSpanByte : this.pxPerRecordByte;
    return Math.max(this.lineHeight, bytes * perByte) + (inSection === 0 ? 2 * this.lineHeight : 0);
  }
}

// The range that shows bytes [from, to) among a piece's text nodes.
function RangeOf(texts: TextSpan[], from: number, to: number, model: ReportModel): Range | null {
  const first = texts.find((span) => span.to > from);
  if (!first) return null;
  const last = [...texts].reverse().find((span) => span.from < to) ?? first;
  const range = first.node.ownerDocument.createRange();
  range.setStart(first.node, CharsBefore(first, Math.max(from, first.from), model));
  range.setEnd(last.node, CharsBefore(last, Math.min(to, last.to), model));
  return range;
}

// How many characters of a text node the bytes before `at` make.
function CharsBefore(span: TextSpan, at: number, model: ReportModel): number {
  if (at <= span.from) return 0;
  return Math.min(TextOfBytes(model.bytes, span.from, at, model.encoding).length, span.node.length);
}
