// The keys that scroll a plain page do so in the report area, on a short
// report and on one taller than a browser can scroll: PageDown, PageUp,
// Space and Shift+Space move the report by seven eighths of the view,
// ArrowDown and ArrowUp by 40 pixels, all at the report's true scale; Home
// shows the very top and End the very end; at either end the keys that
// would pass it move nothing.
import { Arguments, BenchReport, Fail, Faults, Load, OpenViewer, ReportOf, Scratch, Settled, WithBrowser } from "./viewer_harness.mjs";

const kWhat = "the viewer's scrolling keys were NOT checked in a browser";

// Where the drawn pieces stand: each one's key and top, the view's height,
// and whether the first section's heading is at the top and the last
// piece's bottom at the view's bottom.
function Standing(tab) {
  return tab.evaluate(() => {
    const holder = document.getElementById("report");
    const view = holder.getBoundingClientRect();
    const pieces = [...holder.querySelectorAll("[data-section] > [data-piece]")];
    const tops = {};
    for (const piece of pieces) tops[`${piece.parentElement.dataset.section}/${piece.dataset.piece}`] = piece.getBoundingClientRect().top - view.top;
    const last = pieces.at(-1);
    return {
      tops,
      view: holder.clientHeight,
      atTop: pieces[0]?.parentElement.dataset.section === "-1" && pieces[0].dataset.piece === "0" && Math.abs(tops["-1/0"]) < 1,
      lastSection: Number(last?.parentElement.dataset.section),
      lastBottom: last ? last.getBoundingClientRect().bottom - view.top : NaN,
    };
  });
}

// How far the content moved up between two standings, by a piece drawn in
// both; within a pixel of `step` (positions are fractional), it is `step`.
function Near(moved, step) {
  return Math.abs(moved - step) <= 1 ? step : moved;
}

function Moved(before, after) {
  const shared = Object.keys(before.tops).filter((key) => key in after.tops);
  if (shared.length === 0) return NaN;
  return Math.round(before.tops[shared[0]] - after.tops[shared[0]]);
}

async function Press(tab, key) {
  const before = await Standing(tab);
  await tab.keyboard.press(key);
  await Settled(tab);
  return { before, after: await Standing(tab) };
}

async function Check(faults, tab, name, sections) {
  await tab.focus("#report");
  await Press(tab, "Home");
  const top = await Standing(tab);
  faults.Expect(top.atTop, `${name}: Home shows the very top`);
  const page = Math.round(top.view * 0.875);
  for (const key of ["PageUp", "ArrowUp", "Shift+Space"]) {
    const { before, after } = await Press(tab, key);
    faults.Same(Moved(before, after), 0, `${name}: ${key} at the top`);
  }
  for (const [key, step] of [["PageDown", page], ["Space", page], ["ArrowDown", 40], ["ArrowUp", -40], ["Shift+Space", -page],
                             ["PageUp", -page]]) {
    const { before, after } = await Press(tab, key);
    faults.Same(Near(Moved(before, after), step), step, `${name}: ${key}`);
  }
  await Press(tab, "End");
  const end = await Standing(tab);
  faults.Same([end.lastSection, Math.round(end.lastBottom)], [sections - 1, end.view], `${name}: End shows the very end`);
  for (const key of ["PageDown", "ArrowDown", "Space"]) {
    const { before, after } = await Press(tab, key);
    faults.Same(Moved(before, after), 0, `${name}: ${key} at the end`);
  }
  for (const [key, step] of [["PageUp", -page], ["ArrowUp", -40], ["PageDown", page]]) {
    const { before, after } = await Press(tab, key);
    faults.Same(Near(Moved(before, after), step), step, `${name}: ${key} near the end`);
  }
  await Press(tab, "Home");
  faults.Expect((await Standing(tab)).atTop, `${name}: Home from the end shows the very top`);
}

async function Main() {
  const options = Arguments(kWhat);
  const work = Scratch();
  const reports = {
    sample: ReportOf(options, work, options.sample, "sample"),
    tall: BenchReport(options, work, "tall", ["mixed", "40", "1"]),
  };
  const faults = new Faults();
  await WithBrowser(kWhat, async (browser) => {
    const { tab, seen } = await OpenViewer(browser, options.page);
    for (const [name, report] of Object.entries(reports)) {
      faults.Same(await Load(tab, report), "ready", `${name}: state`);
      const sections = await tab.evaluate(() => Number(/([\d,]+) entries/.exec(document.getElementById("summary").textContent)[1].replace(/,/g, "")));
      const height = await tab.evaluate(() => document.getElementById("report").scrollHeight);
      if (name === "tall") faults.Expect(height >= 10_000_000, `tall: ${height} px of scroll range, not taller than a browser scrolls`);
      await Check(faults, tab, name, sections);
    }
    faults.Same(seen.errors, [], "errors on the page");
  });
  faults.Finish("viewer_keys");
}

Main().catch(Fail);
