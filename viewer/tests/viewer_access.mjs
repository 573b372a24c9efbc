// The page as assistive technology meets it: axe-core's rules, run on the
// page empty, with a report open and its find listed, and with two reports
// compared, find no serious or critical fault. (The check runs in a context that lets its script in
// past the page's policy; the page is the same.) And as a narrow window or
// a finished load leaves it: the header one row once the report is read,
// and at 480 px the side panel gives the report most of the width, whose
// headings break only between words, as a plain page's do. The model
// converted, its bytes and the inspector beside the report, is audited too.
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { pathToFileURL } from "node:url";
import { ReadTable } from "./model_table.mjs";
import { Arguments, Fail, Faults, Load, ReportOf, Scratch, Settled, WithBrowser } from "./viewer_harness.mjs";

const kWhat = "the viewer was NOT checked for accessibility";
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

async function Audit(faults, tab, what) {
  await tab.addScriptTag({ content: axeSource });
  const violations = await tab.evaluate(async () => {
    const result = await globalThis.axe.run(document, { resultTypes: ["violations"] });
    return result.violations
      .filter((violation) => ["serious", "critical"].includes(violation.impact))
      .map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(" ")).slice(0, 3).join(", ")}`);
  });
  faults.Same(violations, [], `${what}: serious or critical findings`);
}

// How many rows the header's shown items stand in (a row's items share
// their middle, as the header centres them).
function HeaderRows(tab) {
  return tab.evaluate(() => {
    const middles = [...document.querySelector("header").children]
      .filter((item) => item.getClientRects().length > 0)
      .map((item) => {
        const box = item.getBoundingClientRect();
        return Math.round(box.top + box.height / 2);
      });
    return new Set(middles).size;
  });
}

// The words of the headings drawn that a line break cuts.
function SplitWords(tab) {
  return tab.evaluate(() => {
    const split = [];
    for (const heading of document.querySelectorAll("#report h3")) {
      const text = heading.firstChild;
      if (!text || text.nodeType !== Node.TEXT_NODE) continue;
      for (const word of text.data.matchAll(/\S+/g)) {
        const range = document.createRange();
        range.setStart(text, word.index);
        range.setEnd(text, word.index + word[0].length);
        if (new Set([...range.getClientRects()].map((rect) => Math.round(rect.top))).size > 1) split.push(word[0]);
      }
    }
    return split;
  });
}

async function Main() {
  const options = Arguments(kWhat);
  const work = Scratch();
  const sample = ReportOf(options, work, options.sample, "sample");
  // The sample with the first byte of its U8__ block changed, for a compare.
  const changedModel = Buffer.from(fs.readFileSync(options.sample));
  changedModel[ReadTable(changedModel).entries.find((entry) => entry.tag === "U8__").offset] ^= 1;
  fs.writeFileSync(path.join(work, "changed.m3"), changedModel);
  const changed = ReportOf(options, work, path.join(work, "changed.m3"), "changed");
  const faults = new Faults();
  await WithBrowser(kWhat, async (browser) => {
    const context = await browser.newContext({ bypassCSP: true, viewport: { width: 1280, height: 800 } });
    const tab = await context.newPage();
    await tab.goto(pathToFileURL(path.resolve(options.page)).href);
    await Audit(faults, tab, "empty");
    faults.Same(await Load(tab, sample), "ready", "sample: state");
    await tab.fill("#find", "TimeLength");
    await tab.press("#find", "Enter");
    await tab.waitForFunction(() => document.getElementById("find-results").dataset.state === "done");
    await Settled(tab);
    await Audit(faults, tab, "a report open, its find listed");
    faults.Same(await HeaderRows(tab), 1, "the header's rows once the report is read");
    await tab.setViewportSize({ width: 480, height: 800 });
    await Settled(tab);
    const narrow = await tab.evaluate(() => ({
      panel: document.querySelector("aside").getBoundingClientRect().width,
      report: document.getElementById("report").getBoundingClientRect().width,
    }));
    faults.Expect(narrow.report > narrow.panel, `at 480 px: the panel ${narrow.panel} px, the report ${narrow.report} px`);
    faults.Same(await SplitWords(tab), [], "at 480 px: words of headings split across lines");
    await tab.setInputFiles("#open", [sample, changed]);
    await tab.waitForSelector("#compare-summary[data-state='done']", { state: "attached" });
    await Settled(tab);
    await Audit(faults, tab, "two reports compared, at 480 px");
    // The model converted in the page: its bytes and the inspector beside
    // the report, a byte selected.
    await tab.setViewportSize({ width: 1280, height: 800 });
    faults.Same(await Load(tab, options.sample), "ready", "the sample converted: state");
    await tab.waitForSelector("#bytes:not([hidden])");
    // The pane shows the table's bytes, as the report's top does: back to the first row.
    await tab.evaluate(() => (document.getElementById("hex").scrollTop = 0));
    await tab.click("#hex .hex-byte[data-at='8']");
    await tab.waitForFunction(() => document.documentElement.dataset.selected === "8+4");
    await Audit(faults, tab, "the bytes beside the report, a byte selected");
    await context.close();
  });
  faults.Finish("viewer_access");
}

Main().catch(Fail);
