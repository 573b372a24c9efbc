// Times the conversion of models in the viewer page, in headless Chromium,
// beside the native tool on the same models, and measures the page's
// memory. The page is served and its save dialog stood in for as the tests
// do (../tests/served_page.mjs); a report that passes what the page keeps in
// memory is saved as soon as the page asks where, as a reader's click
// would. One table row per model: the model's and the report's sizes, the
// tool's median wall time, the page's median times from the model chosen to
// the report's first piece and to the conversion's end (the worker's start
// included), its ratio to the tool, the peak resident memory of the page's
// renderer processes above what they held before (sampled every 50 ms, up
// to the report saved), and whether the saved report is the tool's byte for
// byte (checked on the first run).
//   node bench_convert.mjs --page build/viewer/index.html --quorbel BIN [--runs N] MODEL...
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { ParseArguments } from "../tests/arguments.mjs";
import { LaunchChromium } from "../tests/chromium.mjs";
import { NativeHash, OpenServed, SavedHash, ServePage } from "../tests/served_page.mjs";
import { Scratch } from "../tests/viewer_harness.mjs";

const kWhat = "the page's conversion was NOT timed";
const kMiB = 1 << 20;
const Median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

const options = { runs: "3", ...ParseArguments(process.argv.slice(2), ["page", "quorbel"]) };
const runs = Number(options.runs);

function NativeSeconds(model, report) {
  fs.rmSync(report, { force: true });
  const start = process.hrtime.bigint();
  const run = spawnSync(options.quorbel, [model, report], { stdio: "ignore" });
  if (run.status !== 0 && run.status !== 253) throw new Error(`${options.quorbel} ${model} exited ${run.status}`);
  return Number(process.hrtime.bigint() - start) / 1e9;
}

// The resident KiB of each renderer process.
async function Renderers(cdp) {
  const { processInfo } = await cdp.send("SystemInfo.getProcessInfo");
  const result = new Map();
  for (const { type, id } of processInfo) {
    if (type !== "renderer") continue;
    try {
      result.set(id, Number(/VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${id}/status`, "utf8"))[1]));
    } catch {}
  }
  return result;
}

// Converts `model` in a new tab and saves its report: the seconds to its
// first piece and to the conversion's end, the peak memory taken, and the
// hash of the saved report when `check`.
async function PageRun(context, cdp, url, model, check) {
  const { tab } = await OpenServed(context, url, { picker: true });
  const before = await Renderers(cdp);
  let peak = 0;
  let sampling = true;
  const sampler = (async () => {
    while (sampling) {
      for (const [id, rss] of await Renderers(cdp)) peak = Math.max(peak, rss - (before.get(id) ?? 0));
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  })();
  await tab.setInputFiles("#open", model);
  await tab.waitForFunction(() => ["paused", "done"].includes(document.getElementById("conversion")?.dataset.state),
                            null, { timeout: 0, polling: 10 });
  await tab.click("#save-report");
  await tab.waitForFunction(() => /^(Saved|Not saved)/.test(document.getElementById("save-said").textContent),
                            null, { timeout: 0, polling: 10 });
  sampling = false;
  await sampler;
  const said = await tab.evaluate(() => document.getElementById("save-said").textContent);
  if (!said.startsWith("Saved")) throw new Error(`${model}: ${said}`);
  const [first, convert] = await tab.evaluate(() => ["convert-first-piece", "convert-end"].map(
    (mark) => performance.measure(mark, "convert-start", mark).duration / 1000));
  const saved = check ? await SavedHash(tab) : null;
  await tab.close();
  return { first, convert, peakKiB: peak, saved };
}

// A profile of its own on disk: a context that keeps its storage in memory
// holds too little to save a report of a few GB.
const scratch = Scratch();
const server = await ServePage(options.page);
const context = await LaunchChromium(kWhat, { profile: path.join(scratch, "profile") });
try {
  const cdp = await context.browser().newBrowserCDPSession();
  const report = path.join(scratch, "native.html");
  console.log("| model | report | native | page: first piece | page: converted | ratio | page peak memory | saved as the tool writes it |");
  console.log("|---|---|---|---|---|---|---|---|");
  for (const model of options.rest) {
    const native = [];
    const page = [];
    NativeSeconds(model, report);
    for (let run = 0; run < runs; ++run) {
      native.push(NativeSeconds(model, report));
      page.push(await PageRun(context, cdp, server.url, model, run === 0));
    }
    const same = JSON.stringify(page[0].saved) === JSON.stringify(await NativeHash(report));
    const modelBytes = fs.statSync(model).size;
    const reportBytes = fs.statSync(report).size;
    const nativeSeconds = Median(native);
    const convert = Median(page.map((run) => run.convert));
    const mib = (bytes) => `${(bytes / kMiB).toFixed(0)} MiB`;
    console.log(`| ${path.basename(model)} (${mib(modelBytes)}) | ${mib(reportBytes)} | ${nativeSeconds.toFixed(3)} s ` +
                `| ${Median(page.map((run) => run.first)).toFixed(3)} s | ${convert.toFixed(3)} s ` +
                `| ${(convert / nativeSeconds).toFixed(2)} | ${mib(Median(page.map((run) => run.peakKiB)) * 1024)} ` +
                `| ${same ? "yes" : "NO"} |`);
  }
} finally {
  await context.close();
  server.close();
}
