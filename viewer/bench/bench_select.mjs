// Times the selection between the report and the model's bytes on a report
// of about 200 MB (of the mixed bench model of 75 MiB): the report opened
// as a file, the model chosen beside it (#model-open), then in turn
//   report to bytes  a click on a field line of a block's section, from the
//       click to the performance mark "selected" (both sides shown);
//   bytes to report  a click on a byte in the hex pane, some rows from the
//       one selected, to the mark;
// each the median of the blocks at 1/8, 2/8, … 7/8 of the table and its
// last; a byte nine tenths into the largest array block (whose element's
// text the model's worker finds by reading its line from the start, keeping
// checkpoints), once, then a byte of the row after it (found from a
// checkpoint); and the most the browser's renderers held at once
// (watchRendererMemory) and the longest main-thread task while selecting
// (watchLongTasks, by CPU time). Prints markdown rows.
//
//   node bench_select.mjs --page PAGE.html --quorbel BIN --bench-tool BIN --work DIR [--keep yes]
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { ParseArguments } from "../tests/arguments.mjs";
import { LaunchChromium } from "../tests/chromium.mjs";
import { watchLongTasks, watchRendererMemory } from "../tests/measure.mjs";
import { ReadTable } from "../tests/model_table.mjs";
import { Fail, Settled } from "../tests/viewer_harness.mjs";

const kWhat = "the selection benchmark did NOT run";
const kMixedMiB = 75;
const kBoundMs = 300_000;
const kParts = 8;
const kMB = 1e6;

const Median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const Milliseconds = (values) =>
  `${Math.round(Median(values))} ms (median of ${values.length}, most ${Math.round(Math.max(...values))})`;

function Run(tool, args) {
  const result = spawnSync(tool, args, { encoding: "utf8", timeout: kBoundMs });
  if (result.status !== 0) throw new Error(`${tool} ${args.join(" ")} failed: ${result.stderr || result.error}`);
}

// The time from the last click to the next mark "selected", once it is set.
async function TimeSelection(tab, click) {
  await tab.evaluate(() => {
    performance.clearMarks("selected");
    delete document.documentElement.dataset.selected;
    addEventListener("click", () => (window.clickedAt = performance.now()), { capture: true, once: true });
  });
  await click();
  await tab.waitForFunction(() => performance.getEntriesByName("selected", "mark").length > 0, null, {
    timeout: kBoundMs,
  });
  return tab.evaluate(() => performance.getEntriesByName("selected", "mark")[0].startTime - window.clickedAt);
}

// Shows table row `row`'s section and returns the middle of its first text
// that is a field's label (else its first text outside its heading and links).
async function FieldPoint(tab, row, offset) {
  const name = `a_${offset.toString(16)}`;
  await tab.evaluate((name) => {
    delete document.documentElement.dataset.landed;
    location.hash = name;
  }, name);
  await tab.waitForFunction((name) => document.documentElement.dataset.landed === name, name, { timeout: kBoundMs });
  await Settled(tab);
  return tab.evaluate((row) => {
    const section = document.querySelector(`[data-section="${row}"]`);
    if (!section) return null;
    const walker = document.createTreeWalker(section, NodeFilter.SHOW_TEXT);
    let fallback = null;
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const parent = node.parentElement;
      if (node.data.trim() === "" || parent.closest("h3, a")) continue;
      const range = document.createRange();
      range.setStart(node, 0);
      range.setEnd(node, Math.min(3, node.data.length));
      const box = range.getBoundingClientRect();
      const point = { x: box.left + box.width / 2, y: box.top + box.height / 2 };
      if (box.height === 0) continue;
      if (parent.localName === "b") return point;
      fallback ??= point;
    }
    return fallback;
  }, row);
}

async function Main() {
  const options = ParseArguments(process.argv.slice(2), ["page", "quorbel", "bench-tool", "work"]);
  fs.mkdirSync(options.work, { recursive: true });
  const model = path.join(options.work, `select-mixed-${kMixedMiB}.m3`);
  const report = path.join(options.work, `select-mixed-${kMixedMiB}.html`);
  Run(options["bench-tool"], ["mixed", String(kMixedMiB), "1", model]);
  Run(options.quorbel, [model, report]);
  const reportSize = fs.statSync(report).size;
  const fd = fs.openSync(model, "r");
  const head = Buffer.alloc(20);
  fs.readSync(fd, head, 0, 20, 0);
  const count = head.readUInt32LE(8);
  const table = Buffer.alloc(16 * count);
  fs.readSync(fd, table, 0, table.length, head.readUInt32LE(4));
  fs.closeSync(fd);
  // The table read as ReadTable reads a model's: its entries at offset 0.
  const tableBytes = Buffer.concat([Buffer.from("MD34"), Buffer.alloc(16)]);
  tableBytes.writeUInt32LE(20, 4);
  tableBytes.writeUInt32LE(count, 8);
  const { entries } = ReadTable(Buffer.concat([tableBytes, table]));
  const rows = [...Array(kParts - 1).keys()].map((i) => Math.floor(((i + 1) * count) / kParts)).concat(count - 1);

  const browser = await LaunchChromium(kWhat);
  const memory = watchRendererMemory(browser);
  const toBytes = [];
  const toReport = [];
  let peak = null;
  let long = null;
  let deepText = "";
  try {
    const tab = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    tab.setDefaultTimeout(kBoundMs);
    await tab.goto(pathToFileURL(path.resolve(options.page)).href);
    await tab.setInputFiles("#open", report);
    await tab.waitForFunction(() => document.documentElement.dataset.indexed === "done", null, { timeout: kBoundMs });
    await tab.setInputFiles("#model-open", model);
    await tab.waitForSelector("#bytes:not([hidden])", { timeout: kBoundMs });
    const tasks = watchLongTasks(tab);
    await tasks.started;
    for (const row of rows) {
      const point = await FieldPoint(tab, row, entries[row].offset);
      if (!point) throw new Error(`row ${row}: no field line drawn`);
      toBytes.push(await TimeSelection(tab, () => tab.mouse.click(point.x, point.y)));
      // A byte 8 rows past the selection's first, drawn in the pane.
      const at = await tab.evaluate(() => Number(document.documentElement.dataset.selected.split("+")[0]) + 8 * 16);
      await tab.waitForSelector(`#hex [data-at="${at}"]`);
      toReport.push(await TimeSelection(tab, () => tab.click(`#hex .hex-byte[data-at="${at}"]`)));
      await tab.keyboard.press("Escape");
    }
    // A byte nine tenths into the largest array block: its element's text
    // is found by reading its line from the start; then one beside it.
    const largest = entries.reduce((most, entry) => (entry.tag === "U8__" && entry.count > most.count ? entry : most));
    const deep = largest.offset + Math.floor(0.9 * largest.count);
    await FieldPoint(tab, entries.indexOf(largest), largest.offset);
    const cell = await tab.evaluate(async ({ deep, size }) => {
      // The pane's scroll range maps a far jump to the same share of its rows.
      const hex = document.getElementById("hex");
      const total = Math.ceil(size / 16) * 16;
      const range = Math.min(total, 15_000_000);
      hex.scrollTop = ((Math.floor(deep / 16) * 16) / (total - hex.clientHeight)) * (range - hex.clientHeight);
      for (let frame = 0; frame < 20; frame++) await new Promise((resolve) => requestAnimationFrame(resolve));
      const cells = [...hex.querySelectorAll(".hex-byte")];
      return cells[Math.floor(cells.length / 2)]?.dataset.at ?? null;
    }, { deep, size: fs.statSync(model).size });
    const inArray = cell !== null && Number(cell) >= largest.offset && Number(cell) < largest.offset + largest.count;
    const deepTime = inArray ? await TimeSelection(tab, () => tab.click(`#hex .hex-byte[data-at="${cell}"]`)) : null;
    const beside = Number(cell) + 16;
    const besideTime = inArray ? await TimeSelection(tab, () => tab.click(`#hex .hex-byte[data-at="${beside}"]`)) : null;
    deepText =
      deepTime === null
        ? `no byte of it drawn (at ${cell})`
        : `${Math.round(deepTime)} ms, element ${Number(cell) - largest.offset} of ${largest.count}; ` +
          `then the byte a row after it, ${Math.round(besideTime)} ms`;
    long = await tasks.stop();
  } finally {
    peak = await memory.stop().catch(() => null);
    await browser.close();
    if (!options.keep) for (const file of [model, report]) fs.rmSync(file, { force: true });
  }
  const peakText = peak === null ? "" : `${Math.round(peak / kMB)} MB`;
  console.log("");
  const longText = long.length === 0 ? "none over 50 ms" : `${Math.round(Math.max(...long))} ms (${long.length} over 50 ms)`;
  console.log(
    "| selection (report opened as a file, model beside it) | report to bytes | bytes to report | " +
      "peak renderer memory | longest main-thread task |",
  );
  console.log("|---|---|---|---|---|");
  console.log(
    `| ${Math.round(reportSize / kMB)} MB, mixed-${kMixedMiB}.m3 | ${Milliseconds(toBytes)} | ` +
      `${Milliseconds(toReport)} | ${peakText} | ${longText} |`,
  );
  console.log("| goals | ≤ 50 ms | ≤ 50 ms | ≤ 512 MB | none over 50 ms |");
  console.log("");
  console.log(`A byte nine tenths into the largest U8__ line, report from bytes: ${deepText}.`);
}

Main().catch(Fail);
