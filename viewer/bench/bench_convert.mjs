// Times the conversion of models in the viewer page, in headless Chromium,
// beside the native tool on the same models, and measures the page's
// memory. One table row per model: the model's and the report's sizes, the
// tool's median wall time, the page's median conversion time (from the
// model chosen to the report in memory, the worker's start included) and
// time to the report shown, their ratio to the tool, and the peak resident
// memory that the page's renderer process took above what it held before
// the model was chosen; beside it, the same for the tool's report of the
// model opened in the viewer, which the showing of a converted report costs
// too.
//   node bench_convert.mjs --page build/viewer/index.html --quorbel BIN --runs N MODEL...
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { ParseArguments } from "../tests/arguments.mjs";
import { LaunchChromium } from "../tests/chromium.mjs";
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
  if (run.status !== 0) throw new Error(`${options.quorbel} ${model} exited ${run.status}`);
  return Number(process.hrtime.bigint() - start) / 1e9;
}

// The resident and peak resident KiB of each renderer process.
async function Renderers(cdp) {
  const { processInfo } = await cdp.send("SystemInfo.getProcessInfo");
  const result = new Map();
  for (const { type, id } of processInfo) {
    if (type !== "renderer") continue;
    try {
      const status = fs.readFileSync(`/proc/${id}/status`, "utf8");
      result.set(id, { rss: Number(/VmRSS:\s+(\d+)/.exec(status)[1]), hwm: Number(/VmHWM:\s+(\d+)/.exec(status)[1]) });
    } catch {}
  }
  return result;
}

// Opens `file` in a new tab of the viewer: the seconds to the report shown,
// those of the conversion for a model, and the peak memory taken.
async function PageRun(browser, cdp, file, isModel) {
  const tab = await browser.newPage();
  await tab.goto(pathToFileURL(path.resolve(options.page)).href);
  const before = await Renderers(cdp);
  const start = performance.now();
  await tab.setInputFiles("#open", file);
  await tab.waitForFunction((isModel) => document.documentElement.dataset.state === "ready" &&
                                         (!isModel || !document.getElementById("conversion").hidden),
                           isModel, { timeout: 300_000, polling: 10 });
  const shown = (performance.now() - start) / 1000;
  const convert = isModel ? await tab.evaluate(() => performance.measure("c", "convert-start", "convert-end").duration / 1000) : 0;
  const after = await Renderers(cdp);
  let peak = 0;
  for (const [id, { hwm }] of after) peak = Math.max(peak, hwm - (before.get(id)?.rss ?? 0));
  await tab.close();
  return { convert, shown, peakKiB: peak };
}

const browser = await LaunchChromium(kWhat);
try {
  const cdp = await browser.newBrowserCDPSession();
  const report = path.join(Scratch(), "native.html");
  console.log("| model | report | native | page: conversion | ratio | page: report shown | ratio | page peak memory | the report opened in the viewer: peak memory | model + report |");
  console.log("|---|---|---|---|---|---|---|---|---|---|");
  for (const model of options.rest) {
    const native = [];
    const page = [];
    const viewer = [];
    NativeSeconds(model, report);
    for (let run = 0; run < runs; ++run) {
      native.push(NativeSeconds(model, report));
      page.push(await PageRun(browser, cdp, model, true));
      viewer.push(await PageRun(browser, cdp, report, false));
    }
    const modelBytes = fs.statSync(model).size;
    const reportBytes = fs.statSync(report).size;
    const nativeSeconds = Median(native);
    const convert = Median(page.map((run) => run.convert));
    const shown = Median(page.map((run) => run.shown));
    const mib = (bytes) => `${(bytes / kMiB).toFixed(0)} MiB`;
    console.log(`| ${path.basename(model)} (${mib(modelBytes)}) | ${mib(reportBytes)} | ${nativeSeconds.toFixed(3)} s ` +
                `| ${convert.toFixed(3)} s | ${(convert / nativeSeconds).toFixed(2)} | ${shown.toFixed(3)} s ` +
                `| ${(shown / nativeSeconds).toFixed(2)} | ${mib(Median(page.map((run) => run.peakKiB)) * 1024)} ` +
                `| ${mib(Median(viewer.map((run) => run.peakKiB)) * 1024)} | ${mib(modelBytes + reportBytes)} |`);
  }
} finally {
  await browser.close();
}
