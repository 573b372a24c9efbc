// Times a compare in the viewer page: from choosing two files at once
// (#open's change event) to the summary done (#compare-summary data-state
// "done"), with the renderers' peak memory (watchRendererMemory: their Pss,
// the page's workers included) over the run. Two cases, each in a fresh
// browser: two mixed bench models of 64 MiB, converted in the page, and the
// two tool's reports of about 1 GB of two mixed models of 364 MiB; in each
// pair the second is the first with a few bytes in its middle changed.
// Prints one markdown table row per case.
//
//   node bench_compare.mjs --page VIEWER.html --quorbel BIN --bench-tool BIN --work DIR
//
// The files are written in DIR and deleted after each case.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { ParseArguments } from "../tests/arguments.mjs";
import { LaunchChromium } from "../tests/chromium.mjs";
import { watchRendererMemory } from "../tests/measure.mjs";
import { Fail } from "../tests/viewer_harness.mjs";

const kBoundMs = 600_000;
const kMB = 1e6;

function Run(tool, args) {
  const result = spawnSync(tool, args, { encoding: "utf8", timeout: kBoundMs });
  if (result.status !== 0) throw new Error(`${tool} ${args.join(" ")} failed: ${result.stderr || result.error}`);
}

// A mixed bench model of `mebibytes` and its copy with 4 bytes in its middle
// changed; returns both paths.
function ModelPair(options, work, mebibytes) {
  const model = path.join(work, `mixed-${mebibytes}.m3`);
  const copy = path.join(work, `mixed-${mebibytes}-changed.m3`);
  Run(options["bench-tool"], ["mixed", String(mebibytes), "1", model]);
  fs.copyFileSync(model, copy);
  const fd = fs.openSync(copy, "r+");
  const middle = Math.floor(fs.fstatSync(fd).size / 2);
  fs.writeSync(fd, Buffer.from([0x5a, 0xa5, 0x3c, 0xc3]), 0, 4, middle);
  fs.closeSync(fd);
  return [model, copy];
}

// Compares `files` in a fresh browser: { ms, peak, count } or the failure.
async function Measure(options, files) {
  const browser = await LaunchChromium("the compare benchmark did NOT run");
  try {
    const tab = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await tab.goto(pathToFileURL(path.resolve(options.page)).href);
    await tab.evaluate(() => {
      window.compareTimes = {};
      document.addEventListener("change", () => (window.compareTimes.chosen = performance.now()), true);
      const summary = document.getElementById("compare-summary");
      new MutationObserver(() => {
        if (summary.dataset.state === "done") window.compareTimes.done ??= performance.now();
      }).observe(summary, { attributes: true });
    });
    const memory = watchRendererMemory(browser);
    await tab.setInputFiles("#open", files);
    await tab.waitForFunction(
      () => window.compareTimes.done !== undefined || document.documentElement.dataset.state === "refused",
      null,
      { timeout: kBoundMs },
    );
    const { chosen, done, refused, count } = await tab.evaluate(() => ({
      ...window.compareTimes,
      refused: document.documentElement.dataset.state === "refused" ? document.getElementById("message").textContent : null,
      count: document.getElementById("compare-summary").dataset.count,
    }));
    const peak = await memory.stop();
    if (refused) return { failure: `refused: ${refused}` };
    return { ms: done - chosen, peak, count };
  } finally {
    await browser.close();
  }
}

async function Main() {
  const options = ParseArguments(process.argv.slice(2), ["page", "quorbel", "bench-tool", "work"]);
  fs.mkdirSync(options.work, { recursive: true });
  console.log("| compare | time to the summary | peak renderer memory | blocks listed |");
  console.log("|---|---|---|---|");
  const cases = [
    { label: "two 64 MiB models", mebibytes: 64, reports: false },
    { label: "two reports of ~1 GB", mebibytes: 364, reports: true },
  ];
  for (const { label, mebibytes, reports } of cases) {
    const work = fs.mkdtempSync(path.join(options.work, "compare-"));
    try {
      let files = ModelPair(options, work, mebibytes);
      if (reports) {
        files = files.map((model) => {
          const report = model.replace(/\.m3$/, ".html");
          Run(options.quorbel, [model, report]);
          fs.rmSync(model);
          return report;
        });
      }
      const size = files.map((file) => (fs.statSync(file).size / kMB).toFixed(0)).join(" + ");
      const result = await Measure(options, files);
      const cells = result.failure
        ? [result.failure, "", ""]
        : [`${(result.ms / 1000).toFixed(2)} s`, `${(result.peak / kMB).toFixed(0)} MB`, result.count];
      console.log(`| ${label} (${size} MB) | ${cells.join(" | ")} |`);
    } finally {
      fs.rmSync(work, { recursive: true, force: true });
    }
  }
  console.log("| goals | ≤ 2 s for the models | ≤ 512 MB | |");
}

Main().catch(Fail);
