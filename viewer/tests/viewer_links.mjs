// Every kind of jump in the viewer lands where the plain report would: a
// reference to its table row, a row to its block, the address bar's hash (on
// load and on change), a table-of-contents entry, with Back and Forward
// walking the jumps, the keys that move by section; the target is the right
// section's anchor, at the top of the view. The block list shows each
// block's row and span and sorts by it, also on a table out of file order,
// and is worked by keyboard.
// On a report with a huge array block the target is drawn and stays in view
// while the pieces above it are measured; the pieces drawn lie edge to edge
// and fill the view, also when scrolled to the end and after a resize, and
// stay few however far the view was scrolled.
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { Arguments, BenchReport, Fail, Faults, HandReport, Load, OpenViewer, ReportOf, Scratch, Settled,
         WithBrowser } from "./viewer_harness.mjs";

const kWhat = "the viewer's links were NOT checked in a browser";

// The index rows of a report file: [{ index, tag, count, offset }], read
// with a pattern of the row markup.
function Rows(report) {
  const text = fs.readFileSync(report, "latin1");
  return [...text.matchAll(/<div><a name='i_(\d+)'><\/a><b>#\d+<\/b> (.{4})-\d+ \[(\d+)\] <a href='#a_([0-9a-f]+)'>/g)]
    .map((m) => ({ index: Number(m[1]), tag: m[2], count: m[3], offset: m[4] }));
}

function TableOffset(report) {
  return parseInt(/^<div><a name='a_([0-9a-f]+)'>/.exec(fs.readFileSync(report, "latin1"))[1], 16);
}

// Two frames, then until the view has drawn what it shows.
const Frames = Settled;

// Presses `key` with no place landed on yet.
async function PressKey(tab, key) {
  await tab.evaluate(() => delete document.documentElement.dataset.landed);
  await tab.keyboard.press(key);
  await Frames(tab);
}

// Where a jump ended: the landed name, the hash, the section that holds the
// named anchor nearest the top of the report's view, and whether that
// anchor is at the top, within a few pixels (or, when the report is scrolled
// to its end, anywhere in view).
async function Where(tab, name) {
  await tab.waitForFunction((want) => document.documentElement.dataset.landed === want, name, { timeout: 5000 })
    .catch(() => {});
  await Frames(tab);
  return tab.evaluate((want) => {
    const holder = document.getElementById("report");
    const report = holder.getBoundingClientRect();
    const atEnd = holder.scrollTop + holder.clientHeight >= holder.scrollHeight - 1;
    let best = null;
    for (const anchor of document.querySelectorAll(`#report a[name='${want}']`)) {
      const top = anchor.getBoundingClientRect().top - report.top;
      if (best === null || Math.abs(top) < Math.abs(best.top)) best = { top, section: anchor.closest("[data-section]").dataset.section };
    }
    const top = best ? best.top : NaN;
    return { landed: document.documentElement.dataset.landed, hash: location.hash, section: best?.section,
             inView: Math.abs(top) <= 4 || (atEnd && top >= -4 && top < report.height) };
  }, name);
}

// The pieces drawn: edge to edge in report order, filling the view (unless
// the report is shorter), and no more of them than about five views' worth
// and the two pieces that reach past them. Returns how many were drawn and
// the section order of the last.
async function CheckDrawn(faults, tab, what) {
  await Frames(tab);
  const drawn = await tab.evaluate(() => {
    const holder = document.getElementById("report");
    const view = holder.getBoundingClientRect();
    const pieces = [...holder.querySelectorAll("[data-section] > [data-piece]")].map((piece) => {
      const box = piece.getBoundingClientRect();
      return [Number(piece.parentElement.dataset.order), Number(piece.dataset.piece), box.top - view.top, box.bottom - view.top];
    });
    return { pieces, view: view.height, end: holder.scrollHeight };
  });
  const { pieces, view } = drawn;
  const wrong = [];
  pieces.forEach(([order, piece, top], i) => {
    if (i === 0) return;
    const [lastOrder, lastPiece, , lastBottom] = pieces[i - 1];
    if (!(order > lastOrder || (order === lastOrder && piece > lastPiece))) wrong.push(`${order}/${piece} after ${lastOrder}/${lastPiece}`);
    if (Math.abs(top - lastBottom) > 1) wrong.push(`${order}/${piece} at ${top}, ${lastBottom} below the one before`);
  });
  faults.Same(wrong, [], `${what}: pieces not edge to edge in report order`);
  const top = pieces[0]?.[2] ?? NaN;
  const bottom = pieces.at(-1)?.[3] ?? NaN;
  faults.Expect(top <= 1 && bottom >= view - 1, `${what}: pieces drawn from ${top} to ${bottom}, the view is ${view} high`);
  const tallest = Math.max(...pieces.map(([, , top, bottom]) => bottom - top));
  faults.Expect(bottom - top <= 5 * view + 2 * tallest + 2, `${what}: ${pieces.length} pieces drawn, ${bottom - top} high`);
  return { lastSection: pieces.at(-1)?.[0], count: pieces.length };
}

// The section a name opens in the plain report: a row's is the table's, a
// block's the first section with that name.
function SectionOf(rows, name) {
  if (name.startsWith("i_")) return "-1";
  return String(rows.findIndex((row) => `a_${row.offset}` === name));
}

async function Expect(faults, tab, rows, name, what) {
  faults.Same(await Where(tab, name), { landed: name, hash: `#${name}`, section: SectionOf(rows, name), inView: true }, what);
}

// The block list, in both orders, against the spans computed from the
// report's rows: each block spans the bytes from its offset to the next
// offset of any block or of the table (none for the block that comes last).
// By size, the largest first, ties in table order; its entry opens its block.
async function CheckToc(faults, tab, report, rows, what) {
  const offsets = [...new Set([...rows.map((row) => parseInt(row.offset, 16)), TableOffset(report)])].sort((a, b) => a - b);
  const spans = rows.map((row) => {
    const offset = parseInt(row.offset, 16);
    const next = offsets.find((other) => other > offset);
    return next === undefined ? 0 : next - offset;
  });
  // Each row drawn: its entry, span and label; its bar's width is the
  // span's share of the largest span.
  const largest = Math.max(1, ...spans);
  const Drawn = async (order) => {
    await tab.selectOption("#toc-order", order);
    const drawn = await tab.evaluate(() => [...document.querySelectorAll(".toc-row")].map((row) =>
      [Number(row.dataset.entry), Number(/^[\d,]+/.exec(row.title)[0].replace(/,/g, "")), row.textContent,
       parseFloat(row.querySelector(".toc-bar").style.width)]));
    const bars = drawn.filter(([index, , , width]) => !(Math.abs(width - (100 * spans[index]) / largest) < 0.01));
    faults.Same(bars.map(([index, , , width]) => [index, width]), [], `${what}: bars not as wide as their span in ${order} order`);
    return drawn.map((row) => row.slice(0, 3));
  };
  const Expected = (index) => [index, spans[index], `#${index} ${rows[index].tag} [${rows[index].count}] 0x${rows[index].offset}`];
  const inTable = await Drawn("table");
  faults.Same(inTable, rows.slice(0, inTable.length).map((row) => Expected(row.index)), `${what}: blocks in table order`);
  // Scrolled to its end, the list draws every row in view; sorting takes it
  // back to its top.
  const scrolled = await tab.evaluate(async () => {
    const toc = document.getElementById("toc");
    toc.scrollTop = toc.scrollHeight;
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    return { top: toc.scrollTop, height: toc.clientHeight,
             drawn: [...toc.querySelectorAll(".toc-row")].map((row) => `${row.dataset.entry}@${parseFloat(row.style.top)}`) };
  });
  const inView = [];
  for (let position = Math.floor(scrolled.top / 22); position * 22 < scrolled.top + scrolled.height && position < rows.length; position++) {
    inView.push(`${position}@${position * 22}`);
  }
  faults.Same(inView.filter((row) => !scrolled.drawn.includes(row)), [], `${what}: rows in view not drawn, scrolled to ${scrolled.top}`);
  const bySize = rows.map((row) => row.index).sort((a, b) => spans[b] - spans[a] || a - b);
  const sorted = await Drawn("size");
  faults.Same(sorted, bySize.slice(0, sorted.length).map(Expected), `${what}: blocks by size`);
  await tab.click(".toc-row");
  await Expect(faults, tab, rows, `a_${rows[bySize[0]].offset}`, `${what}: table of contents entry by size`);
}

// A report written by hand in the tool's markup whose table is not in file
// order, with two entries at one offset and a block past the table: the
// sections hold enough lines to scroll.
function Shuffled() {
  const lines = (i) => Array.from({ length: 60 }, (_, line) => `<b>Line ${line} = </b>${i}</br>`).join("");
  return HandReport(0x400, [0x300, 0x40, 0x180, 0x40, 0x100, 0x500].map((offset, i) =>
    ({ tag: `BLK${i}`, offset, count: 1, body: lines(i) })));
}

async function Main() {
  const options = Arguments(kWhat);
  const work = Scratch();
  const sample = ReportOf(options, work, options.sample, "sample");
  const big = BenchReport(options, work, "big", ["mixed", "40", "1"]);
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
    await Expect(faults, tab, rows, root.slice(1), "reference to row");
    await tab.click(`a[name='${root.slice(1)}'] ~ a[href]`);
    await Expect(faults, tab, rows, `a_${rootRow.offset}`, "row to block");
    await tab.goBack();
    await Expect(faults, tab, rows, root.slice(1), "Back to the row");
    await tab.goForward();
    await Expect(faults, tab, rows, `a_${rootRow.offset}`, "Forward to the block");
    // Keys: the next section from the table's, then back, to the table's
    // section and no further.
    await tab.evaluate(() => (document.getElementById("report").scrollTop = 0));
    await Frames(tab);
    const table = `a_${TableOffset(sample).toString(16)}`;
    for (const [key, name] of [["j", `a_${rows[0].offset}`], ["j", `a_${rows[1].offset}`], ["k", `a_${rows[0].offset}`],
                               ["n", `a_${rows[1].offset}`], ["p", `a_${rows[0].offset}`], ["k", table], ["k", table]]) {
      await PressKey(tab, key);
      await Expect(faults, tab, rows, name, `key ${key} to ${name}`);
    }
    // Keys typed into the find field stay there; / and Ctrl+F take the keys
    // to that field, its query selected and the key itself not typed;
    // Escape leaves it (and the browser clears a search field on it).
    const Find = () => tab.evaluate(() => {
      const find = document.getElementById("find");
      return [document.activeElement === find, find.value, find.selectionStart, find.selectionEnd,
              document.documentElement.dataset.landed ?? null, location.hash];
    });
    await tab.fill("#find", "jk");
    await PressKey(tab, "j");
    faults.Same(await Find(), [true, "jkj", 3, 3, null, `#${table}`], "key j in the find field");
    for (const key of ["/", "Control+f"]) {
      await tab.keyboard.press("Escape");
      faults.Same((await Find())[0], false, `Escape before ${key}`);
      await tab.evaluate(() => (document.getElementById("find").value = "jkj"));
      await tab.keyboard.press(key);
      faults.Same(await Find(), [true, "jkj", 0, 3, null, `#${table}`], `key ${key}`);
    }
    await tab.keyboard.press("Escape");
    // The address bar.
    const last = rows[rows.length - 1];
    await tab.goto(`${url}#a_${last.offset}`);
    await Expect(faults, tab, rows, `a_${last.offset}`, "hash typed into the address bar");
    await tab.goto(`${url}#i_3`);
    await Expect(faults, tab, rows, "i_3", "row hash typed into the address bar");
    await tab.goBack();
    await Expect(faults, tab, rows, `a_${last.offset}`, "Back over typed hashes");
    await tab.click(".toc-row[data-entry='5']");
    await Expect(faults, tab, rows, `a_${rows[5].offset}`, "table of contents entry");
    await CheckToc(faults, tab, sample, rows, "sample");
    // The block list by keyboard: the arrows move the current row, Enter
    // opens its block, End goes to the last row, Space opens it too.
    await tab.selectOption("#toc-order", "table");
    await tab.focus("#toc");
    for (const [keys, row] of [[["Home", "ArrowDown", "ArrowDown", "ArrowDown", "ArrowUp", "Enter"], 2], [["End", " "], rows.length - 1]]) {
      await tab.focus("#toc");
      for (const key of keys) await tab.keyboard.press(key);
      await Expect(faults, tab, rows, `a_${rows[row].offset}`, `block list keys ${keys.join(" ")}`);
      faults.Same(await tab.evaluate(() => [document.querySelector("#toc .toc-row.current")?.dataset.entry,
                                           document.getElementById("toc").getAttribute("aria-activedescendant") ===
                                             document.querySelector("#toc .toc-row.current")?.id]),
                  [String(row), true], `block list keys ${keys.join(" ")}: the current row`);
    }
    // An animation link names no anchor: nothing moves, nothing breaks, also
    // where its number would name a row or a block.
    const animations = new Map();
    const sampleText = fs.readFileSync(sample, "latin1");
    for (const link of sampleText.matchAll(/href='(#id_[0-9a-f]+)'/g)) {
      const section = [...sampleText.slice(0, link.index).matchAll(/<a name='(a_[0-9a-f]+)'>/g)].pop()[1];
      if (!animations.has(link[1])) animations.set(link[1], section);
    }
    faults.Expect(animations.has("#id_0"), `sample: animation links ${[...animations.keys()]}`);
    for (const [animation, section] of animations) {
      await tab.evaluate((name) => (location.hash = name), `#${section}`);
      await Where(tab, section);
      await tab.click(`#report a[href='${animation}']`);
      await Frames(tab);
      faults.Same(await tab.evaluate(() => [location.hash, document.documentElement.dataset.landed]),
                  [animation, section], `animation link ${animation}`);
    }
    faults.Same(seen.errors, [], "sample: errors on the page");

    const shuffled = path.join(work, "shuffled.html");
    fs.writeFileSync(shuffled, Shuffled());
    const shuffledRows = Rows(shuffled);
    faults.Same(await Load(tab, shuffled), "ready", "shuffled: state");
    await CheckToc(faults, tab, shuffled, shuffledRows, "shuffled");
    // Row 3's block shares its offset with row 1's: the link opens the first
    // section of that name, as in the plain report.
    await tab.evaluate(() => (location.hash = "#i_3"));
    await Expect(faults, tab, shuffledRows, "i_3", "shuffled: row 3");
    await tab.click("a[name='i_3'] ~ a[href]");
    await Expect(faults, tab, shuffledRows, "a_40", "shuffled: the block of row 3 is row 1's");
    // Its last section is taller than the view: j there stays there.
    await tab.evaluate(() => (location.hash = "#a_500"));
    await Expect(faults, tab, shuffledRows, "a_500", "shuffled: the last block");
    await PressKey(tab, "j");
    await Expect(faults, tab, shuffledRows, "a_500", "shuffled: key j on the last block");
    faults.Same(seen.errors, [], "shuffled: errors on the page");

    // A fresh page opened on a hash lands there once the report is read.
    const bigRows = Rows(big);
    const target = bigRows[bigRows.length - 1];
    const fresh = await OpenViewer(browser, options.page);
    await fresh.tab.goto(`${url}#a_${target.offset}`);
    faults.Same(await Load(fresh.tab, big), "ready", "big: state");
    await Expect(faults, fresh.tab, bigRows, `a_${target.offset}`, "big: hash given before opening");
    await CheckDrawn(faults, fresh.tab, "big: at the last block");
    // Only what is near the view is drawn: a small part of the report's text
    // and of the block list.
    const drawn = await fresh.tab.evaluate(() => ({
      text: document.getElementById("report").textContent.length, rows: document.querySelectorAll(".toc-row").length }));
    faults.Expect(drawn.text < fs.statSync(big).size / 100 && drawn.rows < bigRows.length / 2,
                  `big: ${drawn.text} characters and ${drawn.rows} block rows drawn`);
    await fresh.tab.evaluate(() => new Promise((resolve) => setTimeout(resolve, 300)));
    await Expect(faults, fresh.tab, bigRows, `a_${target.offset}`, "big: the target stays in view");
    for (const row of [bigRows.length - 1, 0, Math.floor(bigRows.length / 2)]) {
      await fresh.tab.evaluate((name) => (location.hash = name), `#i_${row}`);
      await Expect(faults, fresh.tab, bigRows, `i_${row}`, `big: row ${row}`);
      await fresh.tab.click(`a[name='i_${row}'] ~ a[href]`);
      await Expect(faults, fresh.tab, bigRows, `a_${bigRows[row].offset}`, `big: block of row ${row}`);
      await CheckDrawn(faults, fresh.tab, `big: block of row ${row}`);
    }
    // Scrolled on view by view from there, narrowed, then scrolled to the end.
    for (let step = 0; step < 40; step++) {
      await fresh.tab.evaluate(() => (document.getElementById("report").scrollTop += document.getElementById("report").clientHeight));
      await Frames(fresh.tab);
    }
    await CheckDrawn(faults, fresh.tab, "big: scrolled 40 views on");
    await fresh.tab.setViewportSize({ width: 760, height: 800 });
    await CheckDrawn(faults, fresh.tab, "big: narrowed");
    // At the block after the middle row's, among short sections: many pieces drawn.
    const middle = bigRows[Math.floor(bigRows.length / 2) + 1];
    await fresh.tab.evaluate((name) => (location.hash = name), `#a_${middle.offset}`);
    await Expect(faults, fresh.tab, bigRows, `a_${middle.offset}`, "big: the block after the middle row's, narrowed");
    const narrowed = await CheckDrawn(faults, fresh.tab, "big: narrowed, at the block after the middle row's");
    faults.Expect(narrowed.count > 1, `big: ${narrowed.count} pieces drawn where they are short`);
    await fresh.tab.evaluate(() => (document.getElementById("report").scrollTop = 1e9));
    const end = await CheckDrawn(faults, fresh.tab, "big: scrolled to the end");
    faults.Same(end.lastSection, bigRows.length, "big: the section drawn last when scrolled to the end");
    faults.Same(fresh.seen.errors, [], "big: errors on the page");
  });
  faults.Finish("viewer_links");
}

Main().catch(Fail);
