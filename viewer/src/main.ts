// The page: opening a file, the report's view, links and history, find, the
// table of contents and the keys.
import { Match } from "./find";
import { ListFind } from "./find_list";
import { openModel } from "./convert/open_model";
import { ReadFile } from "./load";
import { BeginsAsReport, IndexReport, kReportStart, NotAReport, ReportModel } from "./report_model";
import { Toc } from "./toc";
import { ReportView } from "./view";

const root = document.documentElement;
const $ = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;
const openInput = $<HTMLInputElement>("open");
const findInput = $<HTMLInputElement>("find");
const findResults = $("find-results");
const message = $("message");
const progress = $<HTMLProgressElement>("progress");
const summary = $("summary");
const reportHolder = $("report");

interface Shown {
  model: ReportModel;
  view: ReportView;
  toc: Toc;
  names: Map<string, number>;
}
let shown: Shown | null = null;

function SetState(state: "empty" | "loading" | "ready" | "refused"): void {
  root.dataset.state = state;
}

function Say(text: string): void {
  message.textContent = text;
  message.hidden = text === "";
}

// Counts the files opened: an open that finds a later one begun drops what
// it has, so that the file opened last is the one that stays.
let opened = 0;

// Opens a chosen or dropped file: a report is shown; anything else is
// converted, as the tool converts it, and its report shown.
async function OpenFile(file: File): Promise<void> {
  const ticket = ++opened;
  const Current = () => ticket === opened;
  SetState("loading");
  Say("");
  progress.value = 0;
  try {
    const head = new Uint8Array(await file.slice(0, kReportStart.length).arrayBuffer());
    if (!Current()) return;
    // A later open stops the conversion, whose promise then never settles.
    if (!BeginsAsReport(head)) return await openModel(file, (fraction) => (progress.value = fraction));
    const bytes = await ReadFile(file, (fraction) => Current() && (progress.value = fraction));
    if (Current()) ShowReport(bytes, file.name);
  } catch (error) {
    if (Current()) Refuse(`${file.name}: ${error instanceof Error ? error.message : String(error)}`);
  }
}

// Lets go of the report shown, if any.
function Close(): void {
  shown?.view.Dispose();
  shown?.toc.Dispose();
  shown = null;
  if ("highlights" in CSS) CSS.highlights.delete("find");
}

function Refuse(text: string): void {
  Close();
  reportHolder.replaceChildren();
  $("toc").replaceChildren();
  summary.textContent = "";
  Say(text);
  SetState("refused");
}

// Shows a report held in `bytes`, named `name`.
export function ShowReport(bytes: Uint8Array, name: string): void {
  if (bytes.length === 0) {
    Refuse("");
    summary.textContent = `${name}: an empty report, 0 bytes`;
    SetState("ready");
    return;
  }
  let model: ReportModel;
  try {
    model = IndexReport(bytes);
  } catch (error) {
    if (!(error instanceof NotAReport)) throw error;
    Refuse(`${name}: ${error.message}`);
    return;
  }
  const names = new Map<string, number>();
  model.sections.forEach((section, index) => {
    if (!names.has(section.name)) names.set(section.name, index);
  });
  Close();
  const view = new ReportView(reportHolder, model);
  // Markup found in a section as it is drawn; the earliest is reported.
  let strange = Infinity;
  view.onStrange = (offset) => {
    if (model.stop || offset >= strange) return;
    strange = offset;
    Say(`${name}: stopped making sense at byte ${offset}: markup that is not the report's, shown as text.`);
  };
  Say(model.stop ? `${name}: stopped making sense at byte ${model.stop.offset}: ${model.stop.reason}. ` +
                   "Shown is what could be read." : "");
  summary.textContent = `${name}: ${model.entries.length.toLocaleString("en")} entries, ` +
    `${bytes.length.toLocaleString("en")} bytes, ${model.encoding}`;
  document.title = `${name} - Quorbel report viewer`;
  const toc = new Toc($("toc"), model, (entry) => {
    const index = entry + 1;
    if (index < model.sections.length) Navigate(model.sections[index].name, index);
  });
  shown = { model, view, toc, names };
  const order = $<HTMLSelectElement>("toc-order");
  order.value = "table";
  order.onchange = () => toc.Sort(order.value === "size" ? "size" : "table");
  findResults.replaceChildren();
  delete findResults.dataset.state;
  view.Show();
  reportHolder.focus({ preventScroll: true });
  SetState("ready");
  if (location.hash.length > 1) Land(location.hash.slice(1));
}

// Shows the place a name stands for; section index when known. Returns
// false when the report has no such place.
function Land(name: string, sectionIndex?: number): boolean {
  if (!shown) return false;
  let target: HTMLElement | null = null;
  const row = /^i_([0-9]+)$/.exec(name);
  if (row && Number(row[1]) < shown.model.entries.length) {
    target = shown.view.ShowRow(Number(row[1]));
  } else {
    const index = sectionIndex ?? shown.names.get(name);
    if (index !== undefined) target = shown.view.ShowSection(index);
  }
  if (!target) return false;
  root.dataset.landed = name;
  return true;
}

// A jump the reader makes: one history entry, then the place.
function Navigate(name: string, sectionIndex?: number): void {
  if (location.hash !== `#${name}`) history.pushState(null, "", `#${name}`);
  if (Land(name, sectionIndex)) reportHolder.focus({ preventScroll: true });
}

function OnLinkClick(event: MouseEvent): void {
  const link = (event.target as Element).closest("a[href]");
  if (!link) return;
  event.preventDefault();
  const href = link.getAttribute("href") ?? "";
  if (href.startsWith("#")) Navigate(href.slice(1));
}

function RunFind(): void {
  if (shown) ListFind(findResults, shown.model, findInput.value, ShowMatch);
}

function ShowMatch(match: Match): void {
  if (!shown) return;
  const range = shown.view.ShowBytes(match.offset, match.length);
  if (range && "highlights" in CSS) CSS.highlights.set("find", new Highlight(range));
  root.dataset.landed = shown.model.sections[match.section].name;
  reportHolder.focus({ preventScroll: true });
}

function MoveSection(step: number): void {
  if (!shown) return;
  const index = Math.max(0, Math.min(shown.model.sections.length - 1, shown.view.CurrentSection() + step));
  Navigate(shown.model.sections[index].name, index);
}

// Takes the key from the page to the find field, its query selected.
function FocusFind(event: KeyboardEvent): void {
  event.preventDefault();
  findInput.focus();
  findInput.select();
}

function OnKey(event: KeyboardEvent): void {
  if ((event.ctrlKey || event.metaKey) && event.key === "f") {
    FocusFind(event);
    return;
  }
  const target = event.target as HTMLElement;
  if (target.localName === "input" || event.ctrlKey || event.metaKey || event.altKey) {
    if (event.key === "Escape") target.blur();
    return;
  }
  if (event.key === "/") FocusFind(event);
  else if (event.key === "j" || event.key === "n") MoveSection(1);
  else if (event.key === "k" || event.key === "p") MoveSection(-1);
}

function Start(): void {
  SetState("empty");
  history.scrollRestoration = "manual";
  openInput.addEventListener("change", () => {
    const file = openInput.files?.[0];
    // Cleared, so that choosing the same file again opens it again.
    openInput.value = "";
    if (file) void OpenFile(file);
  });
  document.addEventListener("dragover", (event) => {
    event.preventDefault();
    root.classList.add("dragging");
  });
  document.addEventListener("dragleave", () => root.classList.remove("dragging"));
  document.addEventListener("drop", (event) => {
    event.preventDefault();
    root.classList.remove("dragging");
    const file = event.dataTransfer?.files[0];
    if (file) void OpenFile(file);
  });
  reportHolder.addEventListener("click", OnLinkClick);
  window.addEventListener("popstate", () => Land(location.hash.slice(1)));
  window.addEventListener("hashchange", () => Land(location.hash.slice(1)));
  findInput.addEventListener("keydown", (event) => {
    if (event.key === "Enter") RunFind();
  });
  document.addEventListener("keydown", OnKey);
}

Start();
