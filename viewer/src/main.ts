// The page: opening a file, links and history, find, the block list and
// the keys; the report itself is shown by show_report.ts.
import { comparedViewAt, compareKey, endCompare, openCompare, setUpCompare } from "./compare_page";
import { openModel } from "./convert/open_model";
import { kSectionOpen } from "./model/grammar";
import { bytesAt } from "./model/bytes";
import type { MatchMessage } from "./protocol";
import { kEncodings, type Encoding } from "./model/decode";
import { chooseEncoding, closeReport, currentReport, hooks, refuse, say, setState, showReport } from "./show_report";
import { FindList } from "./view/find_list";
import { offerModelBeside } from "./view/model_beside";
import { Selection } from "./view/selection";

const root = document.documentElement;
const byId = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;
const openInput = byId<HTMLInputElement>("open");
const findInput = byId<HTMLInputElement>("find");
const findCase = byId<HTMLInputElement>("find-case");
const findResults = byId("find-results");
const progress = byId<HTMLProgressElement>("progress");
const reportHolder = byId("report");

// Counts the files opened: an open that finds a later one begun drops what
// it has, so that the file opened last is the one that stays.
let opened = 0;

// Opens a chosen or dropped file: a report is shown as it lies; anything
// else is converted as the tool converts it, and its report shown.
async function openFile(file: File): Promise<void> {
  const ticket = ++opened;
  const current = () => ticket === opened;
  endCompare();
  closeReport();
  setState("loading");
  say("");
  progress.value = 0;
  try {
    const head = new Uint8Array(await file.slice(0, kSectionOpen.length).arrayBuffer());
    if (!current()) return;
    // A later open stops the conversion, whose promise then never settles.
    if (!bytesAt(head, 0, kSectionOpen)) return await openModel(file, (fraction) => (progress.value = fraction));
    showReport({ name: file.name, file });
  } catch (error) {
    if (current()) refuse(`${file.name}: ${error instanceof Error ? error.message : String(error)}`);
  }
}

// Opens two files chosen or dropped at once compared, the first on the left.
async function openTwo(left: File, right: File): Promise<void> {
  const ticket = ++opened;
  closeReport();
  setState("loading");
  say("");
  progress.value = 0;
  try {
    await openCompare(left, right, (fraction) => (progress.value = fraction));
  } catch (error) {
    if (ticket === opened) refuse(error instanceof Error ? error.message : String(error));
  }
}

// Opens what was chosen or dropped: one file, or two compared.
function openFiles(files: ArrayLike<File> | null | undefined): void {
  if (files && files.length >= 2) void openTwo(files[0], files[1]);
  else if (files?.[0]) void openFile(files[0]);
}

// Shows the place a name stands for (a_X or i_N); false when the report has none.
async function land(name: string): Promise<boolean> {
  const shown = currentReport();
  if (!shown?.view || !/^(a_[0-9a-f]{1,8}|i_[0-9]{1,10})$/.test(name)) return false;
  const place = await shown.client.locate({ name }, () =>
    say(`#${name} is not indexed yet: it opens once it is reached.`),
  );
  if (currentReport() !== shown || place.offset < 0 || !shown.view) return false;
  const target = await shown.view.showOffset(place.offset, (piece) => piece.querySelector(`a[name='${name}']`));
  if (!target) return false;
  if (!shown.progress?.stop && shown.strange === Infinity) say("");
  root.dataset.landed = name;
  return true;
}

// A jump the reader makes: one history entry, then the place.
function navigate(name: string): void {
  if (location.hash !== `#${name}`) history.pushState(null, "", `#${name}`);
  void land(name).then((landed) => landed && reportHolder.focus({ preventScroll: true }));
}

function onLinkClick(event: MouseEvent): void {
  const link = (event.target as HTMLElement).closest("a[href]");
  if (!link) return;
  event.preventDefault();
  const href = link.getAttribute("href") ?? "";
  if (href.startsWith("#")) navigate(href.slice(1));
}

let lastQuery: { text: string; exactCase: boolean } | null = null;

function runFind(): void {
  const shown = currentReport();
  if (!shown?.head) return;
  const query = findInput.value;
  lastQuery = { text: query, exactCase: findCase.checked };
  if (query === "") {
    shown.client.stopFind();
    shown.find = null;
    findResults.replaceChildren();
    findResults.dataset.count = "0";
    findResults.dataset.state = "done";
    return;
  }
  const list = new FindList(findResults, chooseMatch, () => shown.client.stopFind());
  shown.find = list;
  const size = shown.progress?.size ?? 1;
  shown.client.find(query, findCase.checked, (matches, total, searched, done) =>
    list.add(matches, total, searched / Math.max(1, size), done),
  );
}

// Shows a chosen match, with a history entry to come back by; one chosen
// from the list takes the keys to the report, one reached from the find
// field leaves them there.
function chooseMatch(match: MatchMessage, index: number, fromList: boolean): void {
  history.pushState({ match, index }, "", `#${match.name}`);
  void showMatch(match, fromList);
}

async function showMatch(match: MatchMessage, focusReport: boolean): Promise<void> {
  const shown = currentReport();
  if (!shown?.view) return;
  const range = await shown.view.showBytes(match.offset, match.length);
  if (range && "highlights" in CSS) CSS.highlights.set("find", new Highlight(range));
  root.dataset.landed = match.name;
  if (focusReport) reportHolder.focus({ preventScroll: true });
}

async function moveSection(step: number): Promise<void> {
  const shown = currentReport();
  if (!shown?.view || !shown.progress) return;
  const last = Math.max(-1, Math.min(shown.progress.rows, shown.progress.sections + 1) - 1);
  const section = Math.max(-1, Math.min(last, shown.view.currentSection() + step));
  const place = await shown.client.locate({ section }, () => {});
  if (place.offset >= 0 && place.name) navigate(place.name);
}

// Takes the key from the page to the find field, its query selected.
function focusFind(event: KeyboardEvent): void {
  event.preventDefault();
  findInput.focus();
  findInput.select();
}

// The keys that scroll a plain page, in the report area: a page is the
// view less an eighth, a line 40 pixels, as in Chromium.
function scrollKey(event: KeyboardEvent): boolean {
  const view = comparedViewAt(event.target as HTMLElement) ?? currentReport()?.view;
  if (!view) return false;
  const page = view.viewHeight * 0.875;
  const steps: Record<string, number> = { PageDown: page, PageUp: -page, ArrowDown: 40, ArrowUp: -40, " ": page };
  if (event.key === "Home") void view.scrollTo(0);
  else if (event.key === "End") void view.scrollToEnd();
  else if (event.key in steps)
    void view.scrollTo(view.viewTop + (event.key === " " && event.shiftKey ? -page : steps[event.key]));
  else return false;
  event.preventDefault();
  return true;
}

function onKey(event: KeyboardEvent): void {
  if ((event.ctrlKey || event.metaKey) && event.key === "f") return focusFind(event);
  const target = event.target as HTMLElement;
  if (event.key === "F3") {
    event.preventDefault();
    return currentReport()?.find?.step(event.shiftKey ? -1 : 1);
  }
  if (!["input", "textarea"].includes(target.localName) && compareKey(event)) return;
  if (
    ["input", "select", "button", "textarea"].includes(target.localName) ||
    event.ctrlKey ||
    event.metaKey ||
    event.altKey
  ) {
    if (event.key === "Escape") target.blur();
    return;
  }
  if (target.closest("#find-results, #toc, #compare-summary")) return;
  if (scrollKey(event)) return;
  if (event.key === "/") focusFind(event);
  else if (event.key === "j" || event.key === "n") void moveSection(1);
  else if (event.key === "k" || event.key === "p") void moveSection(-1);
}

function onPopState(event: PopStateEvent): void {
  const state = event.state as { match?: MatchMessage; index: number } | null;
  if (state?.match) {
    currentReport()?.find?.mark(state.index);
    void showMatch(state.match, false);
  } else void land(location.hash.slice(1));
}

function start(): void {
  setState("empty");
  history.scrollRestoration = "manual";
  hooks.onFirstScreen = () => {
    if (location.hash.length > 1) void land(location.hash.slice(1));
  };
  hooks.onChooseBlock = (entry) => {
    const entries = currentReport()?.entries;
    if (entries && entry < entries.count) navigate(`a_${entries.offset(entry).toString(16)}`);
  };
  openInput.addEventListener("change", () => {
    const files = openInput.files ? [...openInput.files] : [];
    // Cleared, so that choosing the same file again opens it again.
    openInput.value = "";
    openFiles(files);
  });
  document.addEventListener("dragover", (event) => {
    event.preventDefault();
    root.classList.add("dragging");
  });
  document.addEventListener("dragleave", () => root.classList.remove("dragging"));
  document.addEventListener("drop", (event) => {
    event.preventDefault();
    root.classList.remove("dragging");
    openFiles(event.dataTransfer?.files);
  });
  reportHolder.addEventListener("click", onLinkClick);
  window.addEventListener("popstate", onPopState);
  window.addEventListener("hashchange", () => void land(location.hash.slice(1)));
  findInput.addEventListener("keydown", (event) => {
    if (event.key !== "Enter") return;
    const find = currentReport()?.find;
    const same = lastQuery?.text === findInput.value && lastQuery.exactCase === findCase.checked;
    if (same && find && find.count > 0) find.step(event.shiftKey ? -1 : 1);
    else runFind();
  });
  findCase.addEventListener("change", () => findInput.value !== "" && runFind());
  const encoding = byId<HTMLSelectElement>("encoding");
  for (const name of kEncodings) encoding.add(new Option(name, name));
  encoding.addEventListener("change", () => {
    lastQuery = null;
    chooseEncoding(encoding.value === "guess" ? null : (encoding.value as Encoding));
  });
  document.addEventListener("keydown", onKey);
  new Selection();
  offerModelBeside();
  setUpCompare();
}

start();
