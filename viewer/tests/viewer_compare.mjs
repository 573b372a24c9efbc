// Two models compared in the viewer page, on the compare fixtures that
// make_compare_models writes: base.m3 against its copies with one field
// changed, one array grown, and one block inserted so that every later
// offset shifts. Each copy is opened with base as two files chosen at once,
// the field copy once more by "Compare with…" as the tool's report, beside
// base converted in the page, and once dropped with base. The summary must list exactly the
// differences that the copy made (stated here by hand); the compare opens
// at the first one, in view on both sides with its texts highlighted; ]
// and [ (and F7, Shift+F7) move through the differences and stop at the
// ends; the block list marks the rows changed; the scrolling keys in the
// compared report scroll it alone. Base against itself has no
// difference; a model whose report passes what the page keeps in memory is
// refused for a compare, with the way round said; a single file opened
// after ends the compare; at 480 px the two sides stack.
import fs from "node:fs";
import path from "node:path";
import { ReadTable } from "./model_table.mjs";
import { Arguments, Fail, Faults, Load, OpenViewer, ReportOf, Run, Scratch, Settled, WithBrowser } from "./viewer_harness.mjs";

const kWhat = "the compare of two models was NOT checked in a browser";
const kHeldBytes = 192 << 20;

// What each copy differs in from base (make_compare_models says what it
// changes), as the summary shows it: its head, then each entry's title and
// lines; the texts that its first difference highlights on the left and the
// right; and the rows of the left that the block list marks.
const kCopies = {
  // The second SD3V record's TimeLength, 500 made 750.
  field: {
    head: "1 block differs: 0 added, 0 removed, 1 changed",
    entries: [
      { title: "changed SD3V #6: 1 field or element differs", lines: ["record 1: TimeLength = 500 → TimeLength = 750"] },
    ],
    shows: { left: "TimeLength = 500", right: "TimeLength = 750" },
    marks: { 6: "changed" },
  },
  // The first U32_ block grown from 1, 2, 3, 4 to 1, 2, 3, 4, 5; the STS_
  // record's reference to it counts 5; every later block lies 16 bytes on.
  array: {
    head: "2 blocks differ: 0 added, 0 removed, 2 changed",
    entries: [
      {
        title: "changed U32_ #4: 2 fields or elements differ",
        lines: ["heading: U32_-0 [4] → U32_-0 [5]", "record 0: first differing elements [4] (none) → 5"],
      },
      {
        title: "changed STS_ #7: 1 field or element differs",
        lines: ["record 0: AnimationIDsU32 =  [4]: #4 → AnimationIDsU32 =  [5]: #4"],
      },
    ],
    shows: { left: "0x60 U32_ [4]", right: "0x60 U32_ [5]" },
    marks: { 4: "changed", 7: "changed" },
  },
  // A REAL block inserted as entry 1: the table holds one more, every later
  // block lies 16 bytes on and every later index is one more.
  inserted: {
    head: "2 blocks differ: 1 added, 0 removed, 1 changed",
    entries: [
      { title: "changed MD33 #0: 1 field or element differs", lines: ["record 0: Table Size: 9 → Table Size: 10"] },
      { title: "added REAL right #1", lines: [] },
    ],
    shows: { left: "Table Size: 9", right: "Table Size: 10" },
    marks: { 0: "changed" },
  },
};

function Summary(tab) {
  return tab.evaluate(() => {
    const holder = document.getElementById("compare-summary");
    return {
      head: holder.querySelector(".compare-head").textContent,
      count: Number(holder.dataset.count),
      entries: [...holder.querySelectorAll("li")].map((item) => ({
        title: item.querySelector(".compare-title").textContent,
        lines: [...item.querySelectorAll(".compare-line")].map((line) => line.textContent),
      })),
    };
  });
}

// The highlighted texts in view on each side: { left: [...], right: [...] }.
function HighlightedInView(tab) {
  return tab.evaluate(() => {
    const texts = { left: [], right: [] };
    for (const range of CSS.highlights.get("changed") ?? []) {
      const holder = range.startContainer.parentElement.closest("#report, #report-b");
      const view = holder.getBoundingClientRect();
      const box = range.getBoundingClientRect();
      if (box.bottom > view.top && box.top < view.bottom) texts[holder.id === "report" ? "left" : "right"].push(range.toString().trim());
    }
    return texts;
  });
}

// The block list's marked rows, over the whole list: { row: kind }.
function Marks(tab) {
  return tab.evaluate(async () => {
    const toc = document.getElementById("toc");
    const marks = {};
    for (let top = 0; ; top += toc.clientHeight) {
      toc.scrollTop = top;
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      for (const row of toc.querySelectorAll("[data-diff]")) marks[row.dataset.entry] = row.dataset.diff;
      if (toc.scrollTop + toc.clientHeight >= toc.scrollHeight - 1) return marks;
    }
  });
}

// Presses `key` and resolves with the difference shown once both sides show it.
async function Press(tab, key) {
  await tab.evaluate(() => delete document.documentElement.dataset.difference);
  await tab.keyboard.press(key);
  await tab.waitForFunction(() => document.documentElement.dataset.difference !== undefined);
  return Number(await tab.evaluate(() => document.documentElement.dataset.difference));
}

// Waits for the compare's summary done and, where it lists any difference,
// for the first one shown.
async function Compared(tab) {
  await tab.waitForSelector("#compare-summary[data-state='done']", { state: "attached" });
  await tab.waitForFunction(() => {
    const { difference } = document.documentElement.dataset;
    return document.getElementById("compare-summary").dataset.count === "0" || difference !== undefined;
  });
  await Settled(tab);
}

async function CheckCompare(faults, tab, name) {
  const expected = kCopies[name];
  await Compared(tab);
  const summary = await Summary(tab);
  faults.Same(summary.head, expected.head, `${name}: the summary's head`);
  faults.Same(summary.entries, expected.entries, `${name}: the summary's entries`);
  faults.Same(summary.count, expected.entries.length, `${name}: data-count`);
  faults.Same(await tab.evaluate(() => document.documentElement.dataset.mode), "compare", `${name}: mode`);
  faults.Same(await tab.evaluate(() => document.documentElement.dataset.difference), "0", `${name}: opened at the first difference`);
  const shown = await HighlightedInView(tab);
  for (const side of ["left", "right"]) {
    const text = expected.shows[side];
    faults.Expect(shown[side].includes(text), `${name}: the ${side} shows ${JSON.stringify(text)} highlighted, in view: got ${JSON.stringify(shown[side])}`);
  }
  faults.Same(await Marks(tab), expected.marks, `${name}: the block list's marks`);
  // Through the differences and back, stopping at each end.
  const last = expected.entries.length - 1;
  await tab.focus("#report");
  const forward = [];
  for (let i = 0; i <= last; i++) forward.push(await Press(tab, i % 2 === 0 ? "]" : "F7"));
  faults.Same(forward, [...Array(last + 1).keys()].map((i) => Math.min(last, i + 1)), `${name}: ] and F7 from the first`);
  const back = [];
  for (let i = 0; i <= last; i++) back.push(await Press(tab, i % 2 === 0 ? "[" : "Shift+F7"));
  faults.Same(back, [...Array(last + 1).keys()].map((i) => Math.max(0, last - 1 - i)), `${name}: [ and Shift+F7 from the last`);
}

// The sample with its U8__ block claiming 68,000,000 bytes: a report of
// 204 MB, just past what the page keeps in memory.
function PastTheBound(sample) {
  const model = Buffer.from(fs.readFileSync(sample));
  const entry = ReadTable(model).entries.find((candidate) => candidate.tag === "U8__");
  model.writeUInt32LE(68_000_000, entry.at + 8);
  return model;
}

async function Main() {
  const options = Arguments(kWhat);
  if (!options["compare-tool"]) throw new Error("missing --compare-tool");
  const work = Scratch();
  Run(options["compare-tool"], [work]);
  const model = (name) => path.join(work, `${name}.m3`);
  const large = path.join(work, "large.m3");
  fs.writeFileSync(large, PastTheBound(options.sample));
  const faults = new Faults();
  await WithBrowser(kWhat, async (browser) => {
    const { tab, seen } = await OpenViewer(browser, options.page);
    tab.setDefaultTimeout(60_000);
    for (const name of Object.keys(kCopies)) {
      await tab.evaluate(() => delete document.documentElement.dataset.difference);
      await tab.setInputFiles("#open", [model("base"), model(name)]);
      await CheckCompare(faults, tab, name);
    }

    // The scrolling keys in the compared report scroll it, and only it.
    const Tops = () => tab.evaluate(() => ["report", "report-b"].map((id) => document.getElementById(id).scrollTop));
    await tab.focus("#report-b");
    await tab.keyboard.press("End");
    await Settled(tab);
    const [leftBefore, rightEnd] = await Tops();
    await tab.keyboard.press("Home");
    await Settled(tab);
    const [leftAfter, rightHome] = await Tops();
    faults.Expect(rightEnd > 0 && rightHome === 0 && leftAfter === leftBefore,
                  `End and Home in the compared report: its tops ${rightEnd}, ${rightHome}; the left's ${leftBefore}, ${leftAfter}`);

    // At 480 px the sides stack.
    await tab.setViewportSize({ width: 480, height: 800 });
    await Settled(tab);
    const narrow = await tab.evaluate(() => {
      const [left, right] = ["report", "report-b"].map((id) => document.getElementById(id).getBoundingClientRect());
      return { stacked: right.top >= left.bottom - 1 && right.height > 100 && left.height > 100 };
    });
    faults.Expect(narrow.stacked, "at 480 px: the compared report under the one shown");
    await tab.setViewportSize({ width: 1280, height: 800 });

    // "Compare with…" the tool's report of the field copy, beside base converted in the page.
    faults.Same(await Load(tab, model("base")), "ready", "base alone: state");
    faults.Same(await tab.evaluate(() => document.documentElement.dataset.mode ?? null), null, "a single file ends the compare");
    faults.Same(await tab.evaluate(() => document.getElementById("report-b").hidden), true, "a single file hides the compared report");
    await tab.waitForFunction(() => document.getElementById("conversion").dataset.state === "done");
    await tab.evaluate(() => delete document.documentElement.dataset.difference);
    await tab.setInputFiles("#compare-open", ReportOf(options, work, model("field"), "field"));
    await CheckCompare(faults, tab, "field");

    // Two files dropped at once are compared too, the first on the left.
    await tab.evaluate(async (files) => {
      const transfer = new DataTransfer();
      for (const { name, bytes } of files) transfer.items.add(new File([Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0))], name));
      document.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, ["base", "field"].map((name) => ({ name: `${name}.m3`, bytes: fs.readFileSync(model(name)).toString("base64") })));
    await Compared(tab);
    faults.Same((await Summary(tab)).entries, kCopies.field.entries, "base and field dropped: the summary's entries");

    // Base against itself.
    await tab.setInputFiles("#open", [model("base"), model("base")]);
    await Compared(tab);
    const same = await Summary(tab);
    faults.Same([same.count, same.head], [0, "No difference: the two reports show the same blocks and lines"], "base against itself");

    // A report past what the page holds is refused for a compare.
    await tab.setInputFiles("#open", [model("base"), large]);
    await tab.waitForFunction(() => document.documentElement.dataset.state === "refused", null, { timeout: 120_000 });
    const said = await tab.evaluate(() => document.getElementById("message").textContent);
    faults.Same(said, `large.m3: its report passes the ${kHeldBytes >> 20} MiB that this page keeps in memory: ` +
                      "convert it and save the report first, then compare the reports.", "a report past the bound");

    faults.Same(seen.errors, [], "errors in the page");
    faults.Same(seen.dialogs, [], "dialogs");
    faults.Expect(seen.requests.every((url) => url.startsWith("blob:") || url.startsWith("file:")), `requests: ${seen.requests}`);
  });
  faults.Finish("viewer_compare");
}

Main().catch(Fail);
