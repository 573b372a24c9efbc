// Two reports compared: the left one shown as any report is (#report, its
// block list and find), the right one beside it in #report-b, the summary
// of the compare in #compare-summary as it runs. The compare opens at the
// first difference, in view on both sides; the keys and the summary move
// through the differences, and the changed texts drawn on either side are
// highlighted ("changed").
import { startCompare } from "./compare/compare_client";
import type { BlockDifference, Span } from "./compare/protocol";
import { convertedReport } from "./convert/open_model";
import { reportForCompare } from "./convert/report_for_compare";
import { bytesAt } from "./model/bytes";
import { kSectionOpen } from "./model/grammar";
import { chosenEncodingNow, currentReport, hooks, say, showReport } from "./show_report";
import { CompareList } from "./view/compare_list";
import { CompareSide } from "./view/compare_side";
import type { Progress } from "./view/model_client";
import type { ReportView } from "./view/report_view";

const root = document.documentElement;
const byId = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;

interface Session {
  readonly side: CompareSide;
  readonly list: CompareList;
  run: { cancel(): void };
  // The changed texts of each side, in byte order.
  spans: { left: Span[]; right: Span[] };
  // The difference gone to last, -1 before any.
  current: number;
  // Counts the moves: a move that finds a later one begun stops.
  moves: number;
  leftView: ReportView | null;
  stopListening: () => void;
}

let session: Session | null = null;
// What stops the conversions of a compare being opened.
let opening: AbortController | null = null;

const reasonOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

// Ends the compare, or the opening of one: the report shown stays.
export function endCompare(): void {
  opening?.abort();
  opening = null;
  if (!session) return;
  session.run.cancel();
  session.side.close();
  session.stopListening();
  session = null;
  const right = byId("report-b");
  right.hidden = true;
  right.replaceChildren();
  const summary = byId("compare-summary");
  summary.hidden = true;
  summary.replaceChildren();
  delete summary.dataset.state;
  delete summary.dataset.count;
  delete root.dataset.mode;
  delete root.dataset.difference;
  if ("highlights" in CSS) CSS.highlights.delete("changed");
}

// The report a file holds: itself, or the one its model converts to.
async function reportOf(file: File, onProgress: (fraction: number) => void, stop: AbortSignal): Promise<Blob> {
  try {
    const head = new Uint8Array(await file.slice(0, kSectionOpen.length).arrayBuffer());
    return bytesAt(head, 0, kSectionOpen) ? file : await reportForCompare(file, onProgress, stop);
  } catch (error) {
    throw new Error(`${file.name}: ${reasonOf(error)}`, { cause: error });
  }
}

// Opens two files compared, `left` shown as a report is; the models among
// them are converted at once. Rejects with the reason a file is refused.
export async function openCompare(left: File, right: File, onProgress: (fraction: number) => void): Promise<void> {
  endCompare();
  const stop = new AbortController();
  opening = stop;
  const shares = [0, 0];
  const share = (side: number) => (fraction: number) => {
    shares[side] = fraction;
    onProgress((shares[0] + shares[1]) / 2);
  };
  let reports: Blob[];
  try {
    reports = await Promise.all([reportOf(left, share(0), stop.signal), reportOf(right, share(1), stop.signal)]);
  } catch (error) {
    stop.abort();
    throw error;
  }
  if (stop.signal.aborted) return;
  opening = null;
  showReport({ name: left.name, file: reports[0] });
  begin(left.name, reports[0], right.name, reports[1]);
}

// Compares the report shown with `file`; what stops it is said.
async function compareWith(file: File): Promise<void> {
  const shown = currentReport();
  const left = shown && ("file" in shown.input ? shown.input.file : convertedReport());
  if (!shown || !left) {
    return say(
      "Compare with… needs the whole report shown: wait until its conversion has ended " +
        "(one past what the page keeps in memory: open the saved report).",
    );
  }
  endCompare();
  const stop = new AbortController();
  opening = stop;
  let right: Blob;
  try {
    right = await reportOf(file, (fraction) => (byId<HTMLProgressElement>("progress").value = fraction), stop.signal);
  } catch (error) {
    if (!stop.signal.aborted) say(reasonOf(error));
    return;
  }
  if (stop.signal.aborted || currentReport() !== shown) return;
  opening = null;
  begin(shown.name, left, file.name, right);
}

// Both sides are read in the encoding the reader chose, as the report shown is.
function begin(leftName: string, left: Blob, rightName: string, right: Blob): void {
  root.dataset.mode = "compare";
  const encoding = chosenEncodingNow();
  const holder = byId("report-b");
  holder.hidden = false;
  const list = new CompareList(
    byId("compare-summary"),
    { left: leftName, right: rightName },
    (index) => void goTo(index),
  );
  const side = new CompareSide(
    holder,
    rightName,
    right,
    encoding,
    (view) => {
      const stopRight = view.listenDrawn(() => highlight(compare));
      const stopLeft = compare.stopListening;
      compare.stopListening = () => (stopLeft(), stopRight());
      openAtFirst(compare);
    },
    say,
  );
  const compare: Session = {
    side,
    list,
    run: { cancel: () => {} },
    spans: { left: [], right: [] },
    current: -1,
    moves: 0,
    leftView: null,
    stopListening: () => {},
  };
  session = compare;
  compare.run = startCompare(
    left,
    right,
    { left: encoding, right: encoding },
    {
      progress: (fraction) => session === compare && list.progress(fraction),
      blocks: (blocks) => {
        if (session !== compare) return;
        const kept = list.add(blocks);
        addSpans(compare, kept);
        markBlocks(blocks);
        highlight(compare);
        openAtFirst(compare);
      },
      done: (summary) => session === compare && list.done(summary),
      failed: (reason) => session === compare && list.failed(reason),
    },
  );
  attachLeft();
}

function addSpans(compare: Session, blocks: BlockDifference[]): void {
  const found: { left: Span[]; right: Span[] } = { left: [], right: [] };
  for (const block of blocks) {
    for (const line of block.lines) {
      const parts = line.elements.length > 0 ? line.elements : [line];
      for (const part of parts) {
        if (part.left) found.left.push(part.left);
        if (part.right) found.right.push(part.right);
      }
    }
  }
  compare.spans.left = merged(compare.spans.left, found.left);
  compare.spans.right = merged(compare.spans.right, found.right);
}

// The spans of `held` (in byte order) and of `more`, in byte order.
function merged(held: Span[], more: Span[]): Span[] {
  if (more.length === 0) return held;
  more.sort((a, b) => a.offset - b.offset);
  if (held.length === 0 || held[held.length - 1].offset <= more[0].offset) return held.concat(more);
  const all: Span[] = [];
  let i = 0;
  let j = 0;
  while (i < held.length || j < more.length) {
    if (j >= more.length || (i < held.length && held[i].offset <= more[j].offset)) all.push(held[i++]);
    else all.push(more[j++]);
  }
  return all;
}

// Marks the left's rows of blocks changed or removed in the block list.
function markBlocks(blocks: readonly BlockDifference[]): void {
  const toc = currentReport()?.toc;
  for (const block of blocks) if (block.leftRow >= 0) toc?.mark(block.leftRow, block.kind);
}

// Follows the left's view and block list, made again when the report shown
// is read again (in another encoding).
function attachLeft(): void {
  const compare = session;
  const view = currentReport()?.view;
  if (!compare || !view || compare.leftView === view) return;
  compare.leftView = view;
  const stopLeft = view.listenDrawn(() => highlight(compare));
  const stopBefore = compare.stopListening;
  compare.stopListening = () => (stopBefore(), stopLeft());
  markBlocks(Array.from({ length: compare.list.count }, (_, i) => compare.list.block(i)));
  openAtFirst(compare);
}

function openAtFirst(compare: Session): void {
  if (compare.current < 0 && compare.list.count > 0 && compare.leftView && compare.side.view) void goTo(0);
}

// Highlights the changed texts that either side has drawn.
function highlight(compare: Session): void {
  if (session !== compare || !("highlights" in CSS)) return;
  const ranges = [
    ...(compare.leftView?.drawnRanges(compare.spans.left) ?? []),
    ...(compare.side.view?.drawnRanges(compare.spans.right) ?? []),
  ];
  CSS.highlights.set("changed", new Highlight(...ranges));
}

// Resolves once a side's index has passed byte `end` (or ended).
async function indexedTo(compare: Session, end: number, progress: () => Progress | null): Promise<void> {
  for (;;) {
    const now = progress();
    if (session !== compare || (now && (now.done || now.indexed >= end))) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

async function showOn(
  compare: Session,
  view: ReportView | null,
  span: Span | null,
  progress: () => Progress | null,
): Promise<void> {
  if (!view || !span) return;
  await indexedTo(compare, span.offset + span.length, progress);
  if (session === compare) await view.showBytes(span.offset, span.length);
}

// Brings difference `index` into view on both sides: its first differing
// element or line, or the block's section where a side has no such line.
async function goTo(index: number): Promise<void> {
  const compare = session;
  if (!compare || index < 0 || index >= compare.list.count) return;
  const move = ++compare.moves;
  compare.current = index;
  compare.list.mark(index);
  delete root.dataset.difference;
  const block = compare.list.block(index);
  const line = block.lines[0];
  const element = line?.elements[0];
  await Promise.all([
    showOn(
      compare,
      compare.leftView,
      element?.left ?? line?.left ?? block.leftSection,
      () => currentReport()?.progress ?? null,
    ),
    showOn(
      compare,
      compare.side.view,
      element?.right ?? line?.right ?? block.rightSection,
      () => compare.side.progress,
    ),
  ]);
  if (session !== compare || compare.moves !== move) return;
  highlight(compare);
  root.dataset.difference = String(index);
}

// `]` or F7 the next difference, `[` or Shift+F7 the previous, stopping at
// the ends; true if the key was one of them, while comparing.
export function compareKey(event: KeyboardEvent): boolean {
  const compare = session;
  if (!compare || event.ctrlKey || event.metaKey || event.altKey) return false;
  let step: number;
  if (event.key === "]" || (event.key === "F7" && !event.shiftKey)) step = 1;
  else if (event.key === "[" || (event.key === "F7" && event.shiftKey)) step = -1;
  else return false;
  event.preventDefault();
  const last = compare.list.count - 1;
  if (last >= 0) void goTo(Math.max(0, Math.min(last, compare.current + step)));
  return true;
}

// The compared report's view, for keys that `target` (in it) takes.
export function comparedViewAt(target: HTMLElement): ReportView | null {
  return target.closest("#report-b") ? (session?.side.view ?? null) : null;
}

export function setUpCompare(): void {
  hooks.onView = attachLeft;
  const input = byId<HTMLInputElement>("compare-open");
  input.addEventListener("change", () => {
    const file = input.files?.[0];
    input.value = "";
    if (file) void compareWith(file);
  });
}
