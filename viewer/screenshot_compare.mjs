// Draws the README's picture of two models compared, viewer-compare.png:
// the compare fixtures base.m3 and field.m3 (one field changed), chosen at
// once, at their first difference.
//   node screenshot_compare.mjs --page VIEWER.html --compare-tool BIN --work DIR --out DIR
import fs from "node:fs";
import path from "node:path";
import { ParseArguments } from "./tests/arguments.mjs";
import { Fail, OpenViewer, Run, Screenshot, Settled, WithBrowser } from "./tests/viewer_harness.mjs";

async function Main() {
  const options = ParseArguments(process.argv.slice(2), ["page", "compare-tool", "work", "out"]);
  fs.mkdirSync(options.out, { recursive: true });
  fs.mkdirSync(options.work, { recursive: true });
  Run(options["compare-tool"], [options.work]);
  await WithBrowser("the picture of a compare in the viewer was NOT drawn", async (browser) => {
    const { tab } = await OpenViewer(browser, options.page, { width: 1280, height: 720 });
    tab.setDefaultTimeout(30000);
    await tab.setInputFiles("#open", ["base.m3", "field.m3"].map((name) => path.join(options.work, name)));
    await tab.waitForSelector("#compare-summary[data-state='done']", { state: "attached" });
    await tab.waitForFunction(() => document.documentElement.dataset.difference === "0");
    await Settled(tab);
    await Screenshot(tab, path.join(options.out, "viewer-compare.png"));
  });
}

Main().catch(Fail);
