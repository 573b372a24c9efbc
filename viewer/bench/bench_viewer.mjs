// Times the viewer on reports of the bench models, beside Chromium opening
// the same report file itself, and prints one markdown table row per report.
//
//   node bench_viewer.mjs --page VIEWER.html --quorbel BIN --work DIR MODEL.m3...
//
// Each model's report is written into DIR by BIN. Columns:
//   plain browser, first screen  navigation start of the report's file:// URL
//       to its first contentful paint, and to its load event, in a fresh
//       browser; given up (">") past kCapMs or once the renderer holds more
//       than kRendererCapBytes;
//   viewer, first screen  choosing the file (#open) to data-state "ready" and
//       the frame after it;
//   link to the last block  setting location.hash to the last table entry's
//       anchor to data-landed naming it;
//   find  typing a value that occurs into #find and Enter to #find-results
//       data-state "done" (its data-count beside);
//   heap  the renderer's JavaScript heap in use plus the ArrayBuffer backing
//       stores (Runtime.getHeapUsage), after the above, and that renderer's
//       resident set from /proc.
// Times are medians of kRuns runs (the plain browser runs once when its first
// run takes more than kSlowMs).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { performance } from "node:perf_hooks";
import { pathToFileURL } from "node:url";
import { ParseArguments } from "../tests/arguments.mjs";
import { LaunchChromium } from "../tests/chromium.mjs";
import { ReadTable } from "../tests/model_table.mjs";
import { Fail, ReportOf } from "../tests/viewer_harness.mjs";

const kWhat = "the viewer benchmark did NOT run";
const kRuns = 3;
const kCapMs = 120000;
const kSlowMs = 10000;
const kRendererCapBytes = 8 * 2 ** 30;
const kMB = 1e6;
const kViewerTimeoutMs = 60000;

// `promise`, or a failure naming `what` once it has waited kViewerTimeoutMs.
function Within(promise, what) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer in ${kViewerTimeoutMs} ms`)),
                       kViewerTimeoutMs);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// The anchor of the last reference table entry's block, read from the model,
// and the number of entries.
function LastBlockAnchor(modelFile) {
  const { entries } = ReadTable(fs.readFileSync(modelFile));
  return { anchor: `a_${entries.at(-1).offset.toString(16)}`, entries: entries.length };
}

const Median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const Seconds = (ms) =>
  ms >= 1000 ? `${(ms / 1000).toFixed(1)} s` : `${ms < 10 ? ms.toFixed(1) : Math.round(ms)} ms`;
const Megabytes = (bytes) => `${(bytes / kMB).toFixed(1)} MB`;

// The resident set of the browser's biggest renderer, which is the one that
// holds the report.
async function RendererResidentBytes(browser) {
  const session = await browser.newBrowserCDPSession();
  try {
    const { processInfo } = await session.send("SystemInfo.getProcessInfo");
    let biggest = 0;
    for (const { type, id } of processInfo) {
      if (type !== "renderer") continue;
      try {
        const status = fs.readFileSync(`/proc/${id}/status`, "utf8");
        biggest = Math.max(biggest, 1024 * Number(/VmRSS:\s+(\d+)/.exec(status)[1]));
      } catch {}
    }
    return biggest;
  } finally {
    await session.detach();
  }
}

// One plain opening of the report in a fresh browser: milliseconds to the
// first contentful paint and to load, each null when not reached within the
// cap; `stopped` tells why the run was given up.
async function PlainOpen(report) {
  const browser = await LaunchChromium(kWhat);
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("Page.enable");
    await cdp.send("Page.setLifecycleEventsEnabled", { enabled: true });
    const times = { paint: null, load: null, stopped: null };
    let started;
    let finish;
    const finished = new Promise((resolve) => { finish = resolve; });
    cdp.on("Page.lifecycleEvent", ({ name }) => {
      if (started === undefined) return;
      if (name === "firstContentfulPaint") times.paint ??= performance.now() - started;
      if (name === "load") times.load ??= performance.now() - started;
      if (times.paint !== null && times.load !== null) finish();
    });
    const watch = setInterval(async () => {
      if (performance.now() - started > kCapMs) {
        times.stopped = "cap";
      } else if (await RendererResidentBytes(browser).catch(() => 0) > kRendererCapBytes) {
        times.stopped = `renderer past ${Megabytes(kRendererCapBytes)}`;
      }
      if (times.stopped) finish();
    }, 250);
    started = performance.now();
    page.goto(pathToFileURL(report).href, { waitUntil: "commit", timeout: 0 }).catch(() => {});
    await finished;
    clearInterval(watch);
    return times;
  } finally {
    await browser.close();
  }
}

async function Plain(report) {
  const runs = [await PlainOpen(report)];
  const slow = (t) => t.load === null || t.load > kSlowMs;
  while (!slow(runs[0]) && runs.length < kRuns) {
    runs.push(await PlainOpen(report));
  }
  const cell = (key) => {
    const values = runs.map((t) => t[key]);
    return values.includes(null) ? `> ${kCapMs / 1000} s` : Seconds(Median(values));
  };
  const stopped = runs.find((t) => t.stopped && t.stopped !== "cap")?.stopped;
  return `paint ${cell("paint")}, load ${cell("load")}${stopped ? ` (${stopped})` : ""}`;
}

// Sets, in the page, window.opened to a promise of the document's data-state
// once it is "ready" (or "refused") and a frame has been drawn after it.
function AwaitOpened() {
  window.opened = new Promise((resolve) => {
    const html = document.documentElement;
    const settled = () => ["ready", "refused"].includes(html.dataset.state);
    const done = () => requestAnimationFrame(() => setTimeout(() => resolve(html.dataset.state)));
    if (settled()) return done();
    new MutationObserver((_, observer) => {
      if (!settled()) return;
      observer.disconnect();
      done();
    }).observe(html, { attributes: true, attributeFilter: ["data-state"] });
  });
}

// Opens the viewer in a fresh page and the report in it; returns the page
// and the milliseconds from choosing the file to the first screen.
async function ViewerOpen(browser, viewer, report) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  page.setDefaultTimeout(0);
  await page.goto(pathToFileURL(viewer).href);
  await page.evaluate(AwaitOpened);
  const started = performance.now();
  await page.setInputFiles("#open", report);
  const state = await Within(page.evaluate(() => window.opened), `opening ${report}`);
  const ms = performance.now() - started;
  if (state !== "ready") throw new Error(`the viewer ended in state ${state} on ${report}`);
  return { page, ms };
}

// Milliseconds from setting location.hash to `anchor` until the viewer says
// that it has landed there.
async function Jump(page, anchor) {
  return Within(page.evaluate((anchor) => new Promise((resolve) => {
    const html = document.documentElement;
    const started = performance.now();
    new MutationObserver((_, observer) => {
      if (html.dataset.landed !== anchor) return;
      observer.disconnect();
      resolve(performance.now() - started);
    }).observe(html, { attributes: true, attributeFilter: ["data-landed"] });
    location.hash = `#${anchor}`;
  }), anchor), `landing on ${anchor}`);
}

// Milliseconds from typing `value` into the find box and Enter until its
// results are done, and their count.
async function Find(page, value) {
  await page.fill("#find", "");
  await page.waitForTimeout(200);
  await page.evaluate(() => {
    window.found = new Promise((resolve) => {
      new MutationObserver((records, observer) => {
        const results = document.querySelector("#find-results");
        if (results?.dataset.state !== "done") return;
        const touched = (r) => r.target === results || [...r.addedNodes].includes(results);
        if (!records.some(touched)) return;
        observer.disconnect();
        resolve(Number(results.dataset.count));
      }).observe(document.documentElement, { attributes: true, attributeFilter: ["data-state"],
                                             childList: true, subtree: true });
    });
  });
  const started = performance.now();
  await page.fill("#find", value);
  await page.press("#find", "Enter");
  const count = await Within(page.evaluate(() => window.found), `finding ${value}`);
  return { ms: performance.now() - started, count };
}

async function Heap(page, browser) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("HeapProfiler.collectGarbage");
  const usage = await cdp.send("Runtime.getHeapUsage");
  await cdp.detach();
  return { heap: usage.usedSize + (usage.backingStorageSize ?? 0),
           rss: await RendererResidentBytes(browser) };
}

async function Viewer(browser, viewer, report, target) {
  const opens = [];
  let page;
  for (let i = 0; i < kRuns; ++i) {
    await page?.close();
    ({ page, ms: opens[i] } = await ViewerOpen(browser, viewer, report));
  }
  const links = [];
  for (let i = 0; i < kRuns; ++i) {
    await Jump(page, target.first);
    links.push(await Jump(page, target.last));
  }
  const finds = [];
  let count;
  for (let i = 0; i < kRuns; ++i) ({ ms: finds[i], count } = await Find(page, target.find));
  const { heap, rss } = await Heap(page, browser);
  await page.close();
  return { open: Median(opens), link: Median(links), find: Median(finds), count, heap, rss };
}

async function Main() {
  const options = ParseArguments(process.argv.slice(2), ["page", "quorbel", "work"]);
  if (options.rest.length === 0) throw new Error("no models named");
  if (!fs.existsSync(options.page)) throw new Error(`no viewer page at ${options.page}`);
  fs.mkdirSync(options.work, { recursive: true });
  const browser = await LaunchChromium(kWhat);
  const date = new Date().toISOString().slice(0, 10);
  console.log(`${date}, Chromium ${browser.version()}, ${os.cpus()[0].model} × ` +
              `${os.cpus().length}, ${Math.round(os.totalmem() / 2 ** 30)} GiB`);
  console.log("");
  console.log("| report | plain browser, first screen | viewer, first screen | " +
              "viewer, link to the last block | viewer, find | viewer heap |");
  console.log("|---|---|---|---|---|---|");
  try {
    for (const model of options.rest) {
      const report = ReportOf(options, options.work, model, path.basename(model, ".m3"));
      const size = fs.statSync(report).size;
      const { anchor, entries } = LastBlockAnchor(model);
      // The last block's offset occurs in its table row, its heading and the
      // references to it; found anywhere in the report.
      const target = { first: "a_0", last: anchor, find: `0x${anchor.slice(2)}` };
      const viewer = await Viewer(browser, options.page, report, target);
      const plain = await Plain(report);
      const name = `${path.basename(model)}: ${Megabytes(size)}, ${entries} entries`;
      const row = `| ${name} | ${plain} | ` +
                  `${Seconds(viewer.open)} | ${Seconds(viewer.link)} | ` +
                  `${Seconds(viewer.find)} (${viewer.count} found) | ` +
                  `${Megabytes(viewer.heap)} = ${(viewer.heap / size).toFixed(2)}× ` +
                  `(renderer RSS ${Megabytes(viewer.rss)}) |`;
      console.log(row);
    }
  } finally {
    await browser.close();
  }
  console.log("| goals, at 200 MB | | ≤ 1 s | ≤ 100 ms | ≤ 1 s | ≤ 2 × the report |");
}

Main().catch(Fail);
