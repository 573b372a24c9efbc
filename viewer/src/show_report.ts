// Shows a report: its model runs in a worker that reads it where it lies
// (or as a stream's chunks arrive) and indexes it; the view draws the first
// screen as soon as the first rows are read, and the block list, links and
// scroll range fill in as the index grows.
import type { Encoding } from "./model/decode";
import { kNotAReport } from "./model/grammar";
import { EntryList } from "./view/entry_list";
import { FindList } from "./view/find_list";
import { ModelClient, type Head, type Progress } from "./view/model_client";
import { ReportView } from "./view/report_view";
import { Toc } from "./view/toc";

export type ReportInput = { name: string; file: Blob } | { name: string; stream: ReadableStream<Uint8Array> };

const root = document.documentElement;
const byId = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;

export interface Shown {
  readonly name: string;
  readonly input: ReportInput;
  readonly client: ModelClient;
  view: ReportView | null;
  toc: Toc | null;
  entries: EntryList;
  head: Head | null;
  progress: Progress | null;
  find: FindList | null;
  // The earliest markup found that is not the report's.
  strange: number;
}

let shown: Shown | null = null;

export function currentReport(): Shown | null {
  return shown;
}

export function setState(state: "empty" | "loading" | "ready" | "refused"): void {
  root.dataset.state = state;
}

export function say(text: string): void {
  const message = byId("message");
  message.textContent = text;
  message.hidden = text === "";
}

// Lets go of the report shown, if any.
export function closeReport(): void {
  if (!shown) return;
  shown.view?.dispose();
  shown.toc?.dispose();
  shown.client.close();
  shown = null;
  if ("highlights" in CSS) CSS.highlights.delete("find");
}

// Shows nothing but the reason a file is not shown.
export function refuse(text: string): void {
  closeReport();
  byId("report").replaceChildren();
  byId("toc").replaceChildren();
  byId("summary").textContent = "";
  byId("find-results").replaceChildren();
  delete root.dataset.indexed;
  say(text);
  setState("refused");
}

// What shown reports do once their first screen is drawn (land on the
// address's hash), set by the page.
// onView: a view and block list were made for the report shown (a compare marks them).
export const hooks = { onFirstScreen: () => {}, onChooseBlock: (entry: number) => void entry, onView: () => {} };

// The encoding the reader chose, null for the one the fixed rule guesses.
let chosenEncoding: Encoding | null = null;

export function chosenEncodingNow(): Encoding | null {
  return chosenEncoding;
}

// Shows the report open again in `encoding` (null: the one guessed), and
// any report opened later.
export function chooseEncoding(encoding: Encoding | null): void {
  chosenEncoding = encoding;
  const session = shown;
  if (!session) return;
  session.view?.dispose();
  session.toc?.dispose();
  session.view = null;
  session.toc = null;
  session.head = null;
  session.progress = null;
  session.find = null;
  session.strange = Infinity;
  session.entries = new EntryList();
  beginShowing();
  session.client.reencode(encoding);
}

// What a report shows before its first bytes are indexed.
function beginShowing(): void {
  setState("loading");
  say("");
  delete root.dataset.indexed;
  performance.clearMarks("first-screen");
  performance.clearMarks("indexed");
  byId("find-results").replaceChildren();
  delete byId("find-results").dataset.state;
  if ("highlights" in CSS) CSS.highlights.delete("find");
}

export function showReport(input: ReportInput): void {
  closeReport();
  beginShowing();
  const progressBar = byId<HTMLProgressElement>("progress");
  let lastTocRefresh = 0;
  const client = new ModelClient({
    onHead: (head) => {
      if (shown !== session) return;
      session.head = head;
      root.dataset.indexed = "partial";
      const view = new ReportView(byId("report"), head.encoding, (from, to) => client.pieces(from, to));
      session.view = view;
      view.onStrange = (offset) => {
        if (session.progress?.stop || offset >= session.strange) return;
        session.strange = offset;
        say(`${input.name}: stopped making sense at byte ${offset}: markup that is not the report's, shown as text.`);
      };
      view.onDrawn = () => {
        if (shown === session && root.dataset.state === "loading" && byId("report").querySelector("[data-piece]")) {
          setState("ready");
          performance.mark("first-screen");
          byId("report").focus({ preventScroll: true });
          hooks.onFirstScreen();
        }
      };
      session.toc = new Toc(byId("toc"), session.entries, hooks.onChooseBlock);
      const order = byId<HTMLSelectElement>("toc-order");
      order.value = "table";
      order.onchange = () => session.toc?.sort(order.value === "size" ? "size" : "table");
      document.title = `${input.name} - Quorbel report viewer`;
      hooks.onView();
    },
    onRefused: () => {
      if (shown === session) refuse(`${input.name}: ${kNotAReport}`);
    },
    onEmpty: () => {
      if (shown !== session) return;
      byId("report").replaceChildren();
      byId("toc").replaceChildren();
      byId("summary").textContent = `${input.name}: an empty report, 0 bytes`;
      root.dataset.indexed = "done";
      setState("ready");
      performance.mark("first-screen");
      performance.mark("indexed");
    },
    onUnreadable: (reason) => {
      if (shown === session) say(`${input.name}: could not be read any more: ${reason}`);
    },
    onProgress: (progress) => {
      if (shown !== session || !session.head) return;
      session.progress = progress;
      const entries = session.entries;
      entries.add(progress.entries);
      if (progress.spans) entries.spans = progress.spans;
      if (progress.bySize) entries.bySize = progress.bySize;
      // A stream's bar is its writer's (a conversion tells how far it has read).
      if ("file" in input) progressBar.value = progress.size > 0 ? progress.indexed / progress.size : 1;
      const now = performance.now();
      if (progress.done || (progress.entries.offsets.length > 0 && now - lastTocRefresh > 500)) {
        lastTocRefresh = now;
        session.toc?.refresh();
      }
      byId("summary").textContent =
        `${input.name}: ${progress.rows.toLocaleString("en")} entries${progress.done ? "" : " so far"}, ` +
        `${progress.size.toLocaleString("en")} bytes, ${session.head.encoding}`;
      if (progress.stop) {
        say(
          `${input.name}: stopped making sense at byte ${progress.stop.offset}: ${progress.stop.reason}. ` +
            "Shown is what could be read.",
        );
      }
      session.view?.setShape(progress);
      if (progress.done && root.dataset.indexed !== "done") {
        root.dataset.indexed = "done";
        performance.mark("indexed");
      }
    },
  });
  const session: Shown = {
    name: input.name,
    input,
    client,
    view: null,
    toc: null,
    entries: new EntryList(),
    head: null,
    progress: null,
    find: null,
    strange: Infinity,
  };
  shown = session;
  byId("summary").textContent = `${input.name}: reading`;
  if ("file" in input) client.openFile(input.file, chosenEncoding);
  else client.openStream(input.stream, chosenEncoding);
}
