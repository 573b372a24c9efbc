// Draws the README's pictures of the viewer on a report:
//   viewer-sample.png  the table of contents and the root model's section
//   viewer-find.png    the matches of `--find`
//
//   node screenshots.mjs --page VIEWER.html --quorbel BIN --model MODEL.m3
//                        --work DIR --find TEXT --out DIR
//
// The report is written by BIN into --work.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { ParseArguments } from "./tests/arguments.mjs";
import { LaunchChromium } from "./tests/chromium.mjs";
import { ReadTable } from "./tests/model_table.mjs";
import { Fail } from "./tests/viewer_harness.mjs";

// The anchor of the root model's section.
function RootAnchor(modelFile) {
  const { entries, rootIndex } = ReadTable(fs.readFileSync(modelFile));
  return `a_${entries[rootIndex].offset.toString(16)}`;
}

async function Screenshot(page, file) {
  await page.screenshot({ path: file });
  console.log(`screenshot: ${file}`);
}

async function Main() {
  const options = ParseArguments(process.argv.slice(2), ["page", "quorbel", "model", "work", "find", "out"]);
  const section = RootAnchor(options.model);
  fs.mkdirSync(options.out, { recursive: true });
  fs.mkdirSync(options.work, { recursive: true });
  const report = path.join(options.work, `${path.basename(options.model, ".m3")}.html`);
  execFileSync(options.quorbel, [options.model, report]);
  const browser = await LaunchChromium("the viewer's pictures were NOT drawn");
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 },
                                         deviceScaleFactor: 1, colorScheme: "light" });
    page.setDefaultTimeout(30000);
    await page.goto(pathToFileURL(options.page).href);
    await page.setInputFiles("#open", report);
    await page.waitForFunction(() => document.documentElement.dataset.state === "ready");
    await page.evaluate((anchor) => { location.hash = `#${anchor}`; }, section);
    await page.waitForFunction((anchor) => document.documentElement.dataset.landed === anchor,
                               section);
    await Screenshot(page, path.join(options.out, "viewer-sample.png"));
    await page.fill("#find", options.find);
    await page.press("#find", "Enter");
    await page.waitForSelector("#find-results[data-state='done']", { state: "attached" });
    await Screenshot(page, path.join(options.out, "viewer-find.png"));
  } finally {
    await browser.close();
  }
}

Main().catch(Fail);
