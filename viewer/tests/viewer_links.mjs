// Every kind of jump in the viewer lands where the plain report would: a
// reference to its table row, a row to its block, the address bar's hash (on
// load and on change), a table-of-contents entry, with Back and Forward
// walking the jumps. On a report with a huge array block the target is drawn
// and stays in view while the pieces above it are measured.
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { Arguments, Fail, Faults, Load, OpenViewer, Run, Scratch, WithBrowser } from "./viewer_harness.mjs";

const kWhat = "the viewer's links were NOT checked in a browser";

// The index rows of a report file: [{ index, tag, offset }], read with a
// pattern of the row markup.
function Rows(report) {
  const text = fs.readFileSync(report, "latin1");
  return [...text.matchAll(/<div><a name='i_(\d+)'><\/a><b>#\d+<\/b> (.{4})-\d+ \[\d+\] <a href='#a_([0-9a-f]+)'>/g)]
    .map((m) => ({ index: Number(m[1]), tag: m[2], offset: m[3] }));
}

function TableOffset(report) {
  return parseInt(/^<div><a name='a_([0-9a-f]+)'>/.exec(fs.readFileSync(report, "latin1"))[1], 16);
}

// Where a jump ended: the landed name, the hash, and whether the named
// anchor's line is at the top half of the report's view.
async function Where(tab, name) {
  await tab.waitForFunction((want) => document.documentElement.dataset.landed === want, name, { timeout: 5000 })
    .catch(() => {});
  await tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  return tab.evaluate((want) => {
    const report = document.getElementById("report").getBoundingClientRect();
    const anchor = document.querySelector(`#report a[name='${want}']`);
    const line = anchor?.nextElementSibling ?? anchor?.parentElement;
    const top = line ? line.getBoundingClientRect().top - report.top : NaN;
    return { landed: document.documentElement.dataset.landed, hash: location.hash,
             inView: top >= -1 && top < report.height / 2 };
  }, name);
}

async function Expect(faults, tab, name, what) {
  faults.Same(await Where(tab, name), { landed: name, hash: `#${name}`, inView: true }, what);
}

async function Main() {
  const options = Arguments(kWhat);
  const work = Scratch();
  const sample = path.join(work, "sample.html");
  Run(options.quorbel, [options.sample, sample]);
  const bigModel = path.join(work, "big.m3");
  const big = path.join(work, "big.html");
  Run(options["bench-tool"], ["mixed", "40", "1", bigModel]);
  Run(options.quorbel, [bigModel, big]);
  const faults = new Faults();
  const url = pathToFileURL(path.resolve(options.page)).href;
  await WithBrowser(kWhat, async (browser) => {
    const { tab, seen } = await OpenViewer(browser, options.page);
    faults.Same(await Load(tab, sample), "ready", "sample: state");
    const rows = Rows(sample);
    // The header's root model reference, then on from its row to the block.
    const root = await tab.getAttribute("[data-section='0'] a[href^='#i_']", "href");
    const rootRow = rows[Number(root.slice(3))];
    await tab.click(`[data-section='0'] a[href='${root}']`);
    await Expect(faults, tab, root.slice(1), "reference to row");
    await tab.click(`a[name='${root.slice(1)}'] ~ a[href]`);
    await Expect(faults, tab, `a_${rootRow.offset}`, "row to block");
    await tab.goBack();
    await Expect(faults, tab, root.slice(1), "Back to the row");
    await tab.goForward();
    await Expect(faults, tab, `a_${rootRow.offset}`, "Forward to the block");
    // Keys: the next section from the table's, then back.
    await tab.evaluate(() => (document.getElementById("report").scrollTop = 0));
    await tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    await tab.keyboard.press("j");
    await Expect(faults, tab, `a_${rows[0].offset}`, "key j");
    await tab.keyboard.press("j");
    await Expect(faults, tab, `a_${rows[1].offset}`, "key j again");
    await tab.keyboard.press("k");
    await Expect(faults, tab, `a_${rows[0].offset}`, "key k");
    // The address bar.
    const last = rows[rows.length - 1];
    await tab.goto(`${url}#a_${last.offset}`);
    await Expect(faults, tab, `a_${last.offset}`, "hash typed into the address bar");
    await tab.goto(`${url}#i_3`);
    await Expect(faults, tab, "i_3", "row hash typed into the address bar");
    await tab.goBack();
    await Expect(faults, tab, `a_${last.offset}`, "Back over typed hashes");
    // The table of contents, in both orders: by size, the block that spans
    // the most bytes up to the next block's offset (or the table's) comes first.
    await tab.click(".toc-row[data-entry='5']");
    await Expect(faults, tab, `a_${rows[5].offset}`, "table of contents entry");
    const offsets = [...new Set([...rows.map((row) => parseInt(row.offset, 16)), TableOffset(sample)])].sort((a, b) => a - b);
    const Span = (row) => {
      const offset = parseInt(row.offset, 16);
      const next = offsets.find((other) => other > offset);
      return next === undefined ? 0 : next - offset;
    };
    const largest = rows.reduce((best, row) => (Span(row) > Span(best) ? row : best), rows[0]);
    await tab.selectOption("#toc-order", "size");
    faults.Same(await tab.getAttribute(".toc-row", "data-entry"), String(largest.index), "largest block first");
    await tab.click(".toc-row");
    await Expect(faults, tab, `a_${largest.offset}`, "table of contents entry by size");
    // An animation link names no anchor: nothing moves, nothing breaks.
    const before = await tab.evaluate(() => document.documentElement.dataset.landed);
    const animation = await tab.evaluate(() => {
      const link = [...document.querySelectorAll("#report a[href^='#id_']")][0];
      return link?.getAttribute("href") ?? null;
    });
    if (animation) {
      await tab.click(`#report a[href='${animation}']`);
      faults.Same(await tab.evaluate(() => [location.hash, document.documentElement.dataset.landed]),
                  [animation, before], "animation link");
    }
    faults.Same(seen.errors, [], "sample: errors on the page");

    // A fresh page opened on a hash lands there once the report is read.
    const bigRows = Rows(big);
    const target = bigRows[bigRows.length - 1];
    const fresh = await OpenViewer(browser, options.page);
    await fresh.tab.goto(`${url}#a_${target.offset}`);
    faults.Same(await Load(fresh.tab, big), "ready", "big: state");
    await Expect(faults, fresh.tab, `a_${target.offset}`, "big: hash given before opening");
    await fresh.tab.evaluate(() => new Promise((resolve) => setTimeout(resolve, 300)));
    await Expect(faults, fresh.tab, `a_${target.offset}`, "big: the target stays in view");
    for (const row of [bigRows.length - 1, 0, Math.floor(bigRows.length / 2)]) {
      await fresh.tab.evaluate((name) => (location.hash = name), `#i_${row}`);
      await Expect(faults, fresh.tab, `i_${row}`, `big: row ${row}`);
      await fresh.tab.click(`a[name='i_${row}'] ~ a[href]`);
      await Expect(faults, fresh.tab, `a_${bigRows[row].offset}`, `big: block of row ${row}`);
    }
    faults.Same(fresh.seen.errors, [], "big: errors on the page");
  });
  faults.Finish("viewer_links");
}

Main().catch(Fail);
