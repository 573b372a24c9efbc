// Draws the README's pictures of the viewer on a report:
//   viewer-sample.png  the table of contents and the root model's section
//   viewer-find.png    the matches of `--find`
//
//   node screenshots.mjs --page VIEWER.html --quorbel BIN --model MODEL.m3
//                        --work DIR --find TEXT --out DIR
//
// The report is written by BIN into --work.
import fs from "node:fs";
import path from "node:path";
import { ParseArguments } from "./tests/arguments.mjs";
import { ReadTable } from "./tests/model_table.mjs";
import { Fail, Load, OpenViewer, ReportOf, Screenshot, WithBrowser } from "./tests/viewer_harness.mjs";

// The anchor of the root model's section.
function RootAnchor(modelFile) {
  const { entries, rootIndex } = ReadTable(fs.readFileSync(modelFile));
  return `a_${entries[rootIndex].offset.toString(16)}`;
}

async function Main() {
  const options = ParseArguments(process.argv.slice(2), ["page", "quorbel", "model", "work", "find", "out"]);
  const section = RootAnchor(options.model);
  fs.mkdirSync(options.out, { recursive: true });
  fs.mkdirSync(options.work, { recursive: true });
  const report = ReportOf(options, options.work, options.model, path.basename(options.model, ".m3"));
  await WithBrowser("the viewer's pictures were NOT drawn", async (browser) => {
    const { tab: page } = await OpenViewer(browser, options.page);
    page.setDefaultTimeout(30000);
    const state = await Load(page, report);
    if (state !== "ready") throw new Error(`the viewer ended in state ${state} on ${report}`);
    await page.evaluate((anchor) => { location.hash = `#${anchor}`; }, section);
    await page.waitForFunction((anchor) => document.documentElement.dataset.landed === anchor,
                               section);
    await Screenshot(page, path.join(options.out, "viewer-sample.png"));
    await page.fill("#find", options.find);
    await page.press("#find", "Enter");
    await page.waitForSelector("#find-results[data-state='done']", { state: "attached" });
    await Screenshot(page, path.join(options.out, "viewer-find.png"));
  });
}

Main().catch(Fail);
