// Times two builds of the viewer page side by side, in one run, on reports of
// about 200 MB, 1 GB and 5 GB (of mixed bench models) and on the 38 GB report
// of a 20-byte model (a header whose reference table claims 2^28 - 1 entries,
// the most the size rule lets through, none of them in the file). Prints one
// markdown table row per report and page.
//
//   node bench_viewer.mjs --page NEW.html --before-page OLD.html --quorbel BIN
//                         --bench-tool BIN --work DIR [--keep yes]
//
// Each model and its report are written in DIR, measured on both pages, and
// deleted before the next (kept with --keep). Every page gets a fresh
// browser; in it the page is opened, the report chosen (#open), and, in turn:
//   first screen  the file chosen (its change event) to the performance mark
//       "first-screen", or where the page sets none, to data-state "ready";
//   fully indexed  to the mark "indexed", or data-indexed "done"; a page that
//       sets neither has indexed the whole report before its first screen;
//   link to the last block  location.hash set to the last table entry's
//       anchor to data-landed naming it (median of 3; its index row where the
//       table lies past the file's end, as every such entry's block is the
//       same 0x0);
//   find  the query typed into #find (its input event; then Enter) to the
//       first #find-results li, and to #find-results data-state "done";
//   peak renderer memory  the most the browser's renderers held at once
//       (watchRendererMemory: their Pss, the page's workers included);
//   longest main-thread task  by CPU time (watchLongTasks), or "none" over 50 ms.
// A step past its bound, a refusal or a crash is written in its cell and ends
// that page's run, but for indexing: a page still indexing at its bound goes
// on to the link and find. The page before the rewrite holds the whole report in its
// renderer, so it is not given a report over 5 GB.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { ParseArguments } from "../tests/arguments.mjs";
import { LaunchChromium } from "../tests/chromium.mjs";
import { watchLongTasks, watchRendererMemory } from "../tests/measure.mjs";
import { Fail } from "../tests/viewer_harness.mjs";

const kWhat = "the viewer benchmark did NOT run";
const kLoadBoundMs = 300_000;
const kStepBoundMs = 120_000;
const kToolBoundMs = 600_000;
const kLinkRuns = 3;
const kBeforePageMaxBytes = 5.5e9;
// A page is stopped once its renderers hold this much, to spare the machine.
const kRendererBoundBytes = 12 * 2 ** 30;
const kMB = 1e6;

// The reports: of a mixed bench model of so many MiB (its report is about
// 2.7 times as large), or of the 20-byte model (null).
const kMixedMiB = [75, 364, 1790, null];

// The header alone: tag MD34, a table at offset 20 (the end of the file) of
// 0x0fffffff entries, root model count and index 0.
function WriteTwentyByteModel(file) {
  const header = Buffer.alloc(20);
  header.write("MD34", 0, "latin1");
  header.writeUInt32LE(20, 4);
  header.writeUInt32LE(0x0fffffff, 8);
  fs.writeFileSync(file, header);
}

// What the steps need of a model: its last table entry's anchor, and a query
// found near the end of its report. Reads the header and that entry alone.
function Targets(modelFile) {
  const fd = fs.openSync(modelFile, "r");
  try {
    const U32 = (offset) => {
      const bytes = Buffer.alloc(4);
      return fs.readSync(fd, bytes, 0, 4, offset) === 4 ? bytes.readUInt32LE(0) : null;
    };
    const count = U32(8);
    const lastOffset = U32(U32(4) + 16 * (count - 1) + 4);
    if (lastOffset === null) return { first: "i_0", last: `i_${count - 1}`, query: `#${count - 1}` };
    const hex = lastOffset.toString(16);
    return { first: "a_0", last: `a_${hex}`, query: `0x${hex}` };
  } finally {
    fs.closeSync(fd);
  }
}

const Seconds = (ms) => (ms >= 1000 ? `${(ms / 1000).toFixed(1)} s` : `${Math.round(ms)} ms`);
const Megabytes = (bytes) => `${Math.round(bytes / kMB)} MB`;
const Median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// A step that did not finish: its cell says why, and the page's run ends.
class Stopped extends Error {}

// Why a step failed, as its cell says it: Stopped, or the error itself when
// the page neither crashed nor passed a bound.
function Why(error, watched, boundMs) {
  if (watched.crashed) return new Stopped("crashed");
  if (watched.overBound) return new Stopped(`stopped past ${Megabytes(kRendererBoundBytes)}`);
  if (error instanceof Stopped) return error;
  if (/Timeout/i.test(error.message)) return new Stopped(`> ${boundMs / 1000} s`);
  return error;
}

// Waits in the page for `condition` (a function run there) to be true, within
// `boundMs`; rejects with Stopped when past it, refused or crashed.
async function WaitFor(tab, condition, boundMs, watched) {
  try {
    await tab.waitForFunction(condition, null, { timeout: boundMs, polling: 50 });
  } catch (error) {
    throw Why(error, watched, boundMs);
  }
  const refused = await tab.evaluate(() => document.documentElement.dataset.state === "refused");
  if (refused) throw new Stopped("refused");
}

// `promise`, or Stopped once past kStepBoundMs, crashed or past the memory bound.
function Bounded(promise, watched) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Stopped(`> ${kStepBoundMs / 1000} s`)), kStepBoundMs);
  });
  return Promise.race([promise, late])
    .catch((error) => {
      throw Why(error, watched, kStepBoundMs);
    })
    .finally(() => clearTimeout(timer));
}

// Installed in the page before the file is chosen: the times of the steps,
// in the page's clock.
function InstallRecorder() {
  const html = document.documentElement;
  const seen = (window.benchTimes = {});
  const Now = () => performance.now();
  addEventListener("change", () => (seen.chosen ??= Now()), { capture: true });
  new MutationObserver(() => {
    if (html.dataset.state === "ready") seen.ready ??= Now();
    if (html.dataset.indexed === "done") seen.indexed ??= Now();
  }).observe(html, { attributes: true, attributeFilter: ["data-state", "data-indexed"] });
}

// The times of the first screen and of the index being complete, from the
// marks where the page sets them; `indexed` is null where the page says
// nothing of its index (it indexed the whole report before showing it).
function OpenTimes() {
  const { chosen, ready, indexed } = window.benchTimes;
  const Mark = (name) => performance.getEntriesByName(name, "mark").at(-1)?.startTime;
  const done = Mark("indexed") ?? indexed;
  return { screen: (Mark("first-screen") ?? ready) - chosen, indexed: done === undefined ? null : done - chosen };
}

// Milliseconds from setting location.hash to `anchor` until data-landed names it.
function Jump(anchor) {
  return new Promise((resolve) => {
    const html = document.documentElement;
    const started = performance.now();
    new MutationObserver((_, observer) => {
      if (html.dataset.landed !== anchor) return;
      observer.disconnect();
      resolve(performance.now() - started);
    }).observe(html, { attributes: true, attributeFilter: ["data-landed"] });
    location.hash = `#${anchor}`;
  });
}

// Installed before the query is typed: when it was typed, when the first
// match was listed, and when the list was complete with its count.
// The list is watched where it stands, or the whole page where the page makes
// it only for a search.
function InstallFindRecorder() {
  const seen = (window.findTimes = {});
  document.querySelector("#find").addEventListener("input", () => (seen.typed ??= performance.now()), { once: true });
  new MutationObserver(() => {
    const results = document.querySelector("#find-results");
    if (seen.typed === undefined || !results) return;
    if (results.querySelector("li")) seen.first ??= performance.now();
    if (results.dataset.state === "done" && seen.done === undefined) {
      seen.done = performance.now();
      seen.count = results.dataset.count;
    }
  }).observe(document.querySelector("#find-results") ?? document.body, {
    attributes: true,
    childList: true,
    subtree: true,
  });
}

// Runs every step on `pageFile` with `report`; returns the row's cells.
async function Measure(pageFile, report, targets) {
  const cells = { screen: "", indexed: "", link: "", find: "", memory: "", task: "" };
  const browser = await LaunchChromium(kWhat);
  const watched = { crashed: false, overBound: false };
  const memory = watchRendererMemory(browser);
  const guard = setInterval(() => {
    if (memory.latest() <= kRendererBoundBytes) return;
    watched.overBound = true;
    void browser.close();
  }, 250);
  let tasks = null;
  try {
    const tab = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    tab.on("crash", () => (watched.crashed = true));
    await tab.goto(pathToFileURL(path.resolve(pageFile)).href);
    await tab.evaluate(InstallRecorder);
    tasks = watchLongTasks(tab);
    await tasks.started;
    await tab.setInputFiles("#open", report);
    const opened = () => window.benchTimes.ready !== undefined || document.documentElement.dataset.state === "refused";
    await WaitFor(tab, opened, kLoadBoundMs, watched);
    cells.screen = Seconds((await tab.evaluate(OpenTimes)).screen);
    try {
      await WaitFor(tab, () => document.documentElement.dataset.indexed !== "partial", kLoadBoundMs, watched);
      const { screen, indexed } = await tab.evaluate(OpenTimes);
      cells.indexed = indexed === null ? `${Seconds(screen)}, before the first screen` : Seconds(indexed);
    } catch (error) {
      // A page still indexing at the bound goes on to the other steps.
      if (!(error instanceof Stopped) || watched.crashed || watched.overBound) throw error;
      cells.indexed = `${error.message}, still indexing`;
    }

    const links = [];
    for (let i = 0; i < kLinkRuns; ++i) {
      await Bounded(tab.evaluate(Jump, targets.first), watched);
      links.push(await Bounded(tab.evaluate(Jump, targets.last), watched));
    }
    cells.link = Seconds(Median(links));

    await tab.evaluate(InstallFindRecorder);
    await tab.fill("#find", targets.query);
    await tab.press("#find", "Enter");
    await WaitFor(tab, () => window.findTimes.done !== undefined, kStepBoundMs, watched);
    const found = await tab.evaluate(() => window.findTimes);
    const first = found.first === undefined ? "none listed" : Seconds(found.first - found.typed);
    cells.find = `${first}, ${Seconds(found.done - found.typed)} (${found.count} found)`;
  } catch (thrown) {
    const error = Why(thrown, watched, kStepBoundMs);
    if (!(error instanceof Stopped)) throw error;
    const empty = Object.keys(cells).find((key) => cells[key] === "");
    cells[empty] = error.message;
  } finally {
    clearInterval(guard);
    const long = await tasks?.stop().catch(() => null);
    if (long)
      cells.task = long.length === 0 ? "none over 50 ms" : `${Seconds(Math.max(...long))} (${long.length} over 50 ms)`;
    const peak = await memory.stop().catch(() => null);
    cells.memory = peak === null ? "" : Megabytes(peak);
    await browser.close();
  }
  return cells;
}

// Runs a tool, within kToolBoundMs (the 38 GB report takes a minute or so).
function Run(tool, args) {
  const result = spawnSync(tool, args, { encoding: "utf8", timeout: kToolBoundMs });
  if (result.status !== 0) throw new Error(`${tool} ${args.join(" ")} failed: ${result.stderr || result.error}`);
}

// Writes the model of `mebibytes` (see kMixedMiB) and its report in `work`;
// returns both paths and the report's name in the table.
function MakeReport(options, work, mebibytes) {
  const name = mebibytes === null ? "twenty-bytes" : `mixed-${mebibytes}`;
  const model = path.join(work, `${name}.m3`);
  if (mebibytes === null) WriteTwentyByteModel(model);
  else Run(options["bench-tool"], ["mixed", String(mebibytes), "1", model]);
  const report = path.join(work, `${name}.html`);
  Run(options.quorbel, [model, report]);
  const size = fs.statSync(report).size;
  const shown = size >= 1e9 ? `${(size / 1e9).toFixed(1)} GB` : Megabytes(size);
  return { model, report, size, label: `${shown}, ${mebibytes === null ? "the 20-byte model" : `${name}.m3`}` };
}

async function Main() {
  const options = ParseArguments(process.argv.slice(2), ["page", "before-page", "quorbel", "bench-tool", "work"]);
  for (const page of [options.page, options["before-page"]]) {
    if (!fs.existsSync(page)) throw new Error(`no viewer page at ${page}`);
  }
  fs.mkdirSync(options.work, { recursive: true });
  const probe = await LaunchChromium(kWhat);
  const version = probe.version();
  await probe.close();
  const date = new Date().toISOString().slice(0, 10);
  console.log(
    `${date}, Chromium ${version}, ${os.cpus()[0].model} × ${os.cpus().length}, ` +
      `${Math.round(os.totalmem() / 2 ** 30)} GiB, load ${os.loadavg()[0].toFixed(1)}`,
  );
  console.log("");
  console.log(
    "| report | page | first screen | fully indexed | link to the last block | find: first match, all | " +
      "peak renderer memory | longest main-thread task |",
  );
  console.log("|---|---|---|---|---|---|---|---|");
  for (const mebibytes of kMixedMiB) {
    const { model, report, size, label } = MakeReport(options, options.work, mebibytes);
    try {
      const targets = Targets(model);
      for (const [name, page] of [
        ["before", options["before-page"]],
        ["new", options.page],
      ]) {
        const cells =
          name === "before" && size > kBeforePageMaxBytes
            ? { screen: "not run: holds the whole report" }
            : await Measure(page, report, targets);
        const row = ["screen", "indexed", "link", "find", "memory", "task"].map((key) => cells[key] ?? "");
        console.log(`| ${label} | ${name} | ${row.join(" | ")} |`);
      }
    } finally {
      if (!options.keep) for (const file of [model, report]) fs.rmSync(file, { force: true });
    }
  }
  console.log("| goals | | ≤ 300 ms | | ≤ 50 ms once indexed | first ≤ 300 ms | ≤ 512 MB | none over 50 ms |");
}

Main().catch(Fail);
