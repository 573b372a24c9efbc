// The bytes beside the fields, on the sample converted in the page: a field
// line clicked in the report selects its bytes in the hex pane, and the
// inspector reads them; an array's element clicked selects that element;
// a byte clicked in the pane highlights the line that shows it; a byte no
// line shows is named by its hidden run, or said to lie between blocks;
// with nothing selected, the pane follows the block at the report's top;
// Tab reaches the pane, whose arrows move the byte with the report
// following; Escape clears. The sample's report opened as a file, with its
// model beside it, selects the same. Every expected offset and value is
// read here from the model file itself, or from the records' layout.
import fs from "node:fs";
import { ReadTable } from "./model_table.mjs";
import { Arguments, Fail, Faults, Load, OpenViewer, ReportOf, Scratch, Settled, WithBrowser } from "./viewer_harness.mjs";

const kWhat = "the selection between the report and the bytes was NOT checked in a browser";

// What both sides show of the selection.
function Shown(tab) {
  return tab.evaluate(() => {
    const highlight = CSS.highlights.get("selected");
    const values = {};
    for (const row of document.querySelectorAll("#inspector tr[data-type]")) {
      values[row.dataset.type] = [row.querySelector(".decimal").textContent, row.querySelector(".hex").textContent];
    }
    return {
      selected: document.documentElement.dataset.selected ?? null,
      bytes: [...document.querySelectorAll("#hex .hex-byte.selected")].map((cell) => cell.textContent).join(" "),
      cursor: Number(document.querySelector("#hex .hex-byte.cursor")?.dataset.at ?? -1),
      reportText: highlight ? [...highlight].map((range) => range.toString()).join("") : null,
      place: document.querySelector("#inspector .inspector-place")?.textContent ?? null,
      values,
    };
  });
}

// Waits until the selection shown is `expected` ("AT+LENGTH", or null for none).
async function WaitSelected(tab, expected) {
  await tab.waitForFunction((expected) => (document.documentElement.dataset.selected ?? null) === expected,
                            expected, { timeout: 10_000 });
}

// Brings block `offset`'s section into view and clicks the middle of the
// `nth` place where `text` shows in it.
async function ClickText(tab, offset, text, nth = 0) {
  const name = `a_${offset.toString(16)}`;
  await tab.evaluate((name) => {
    delete document.documentElement.dataset.landed;
    location.hash = name;
  }, name);
  await tab.waitForFunction((name) => document.documentElement.dataset.landed === name, name);
  await Settled(tab);
  const point = await tab.evaluate(({ text, nth }) => {
    const walker = document.createTreeWalker(document.getElementById("report"), NodeFilter.SHOW_TEXT);
    let seen = 0;
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      for (let at = node.data.indexOf(text); at >= 0; at = node.data.indexOf(text, at + 1)) {
        if (seen++ !== nth) continue;
        const range = document.createRange();
        range.setStart(node, at);
        range.setEnd(node, at + text.length);
        const box = range.getBoundingClientRect();
        return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
      }
    }
    return null;
  }, { text, nth });
  if (!point) throw new Error(`no "${text}" shown in the section of ${name}`);
  await tab.mouse.click(point.x, point.y);
}

async function ClickByte(tab, offset) {
  await tab.evaluate(async (offset) => {
    // The pane is brought to the byte's row the way the report's follow does.
    const hex = document.getElementById("hex");
    hex.scrollTop = Math.floor(offset / 16) * 16 - 32;
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  }, offset);
  await tab.waitForSelector(`#hex .hex-byte[data-at="${offset}"]`);
  await tab.click(`#hex .hex-byte[data-at="${offset}"]`);
}

const Hex = (bytes) => [...bytes].map((byte) => byte.toString(16).padStart(2, "0")).join(" ");

async function Main() {
  const options = Arguments(kWhat);
  const work = Scratch();
  const faults = new Faults();
  const model = fs.readFileSync(options.sample);
  const { entries } = ReadTable(model);
  const Block = (tag, nth = 0) => entries.filter((entry) => entry.tag === tag)[nth];
  const U32 = (offset) => model.readUInt32LE(offset);
  const Expect = async (tab, what, at, length, { text, place } = {}) => {
    await WaitSelected(tab, `${at}+${length}`);
    const shown = await Shown(tab);
    faults.Same(shown.bytes, Hex(model.subarray(at, at + length)), `${what}: the bytes selected in the pane`);
    faults.Same(shown.values.u32?.[0], length >= 4 || at + 4 <= model.length ? String(U32(at)) : "—",
                `${what}: the inspector's u32`);
    faults.Same(shown.values.u8?.[1], `0x${model[at].toString(16).padStart(2, "0")}`, `${what}: the inspector's u8 in hex`);
    if (text !== undefined) faults.Expect(shown.reportText?.startsWith(text), `${what}: the report highlights ${JSON.stringify(shown.reportText)}, not "${text}…"`);
    if (place !== undefined) faults.Same(shown.place, place, `${what}: the inspector's place`);
    return shown;
  };
  // The header: its table's count at 8. SDEV's record: a reference (count,
  // row), Flags, TimeLength. The first U32_ block's elements, 4 bytes each.
  const sdev = Block("SDEV");
  const u32 = Block("U32_");
  const sdevRow = entries.indexOf(sdev);

  await WithBrowser(kWhat, async (browser) => {
    const { tab, seen } = await OpenViewer(browser, options.page);
    faults.Same(await Load(tab, options.sample), "ready", "the sample converted: state");
    await tab.waitForFunction(() => document.getElementById("conversion")?.dataset.state === "done");
    await tab.waitForSelector("#bytes:not([hidden])");

    // Nothing selected, the pane follows the report: SDEV's section at its
    // top, SDEV's first row at the pane's.
    await ClickText(tab, sdev.offset, "TimeLength");
    await tab.keyboard.press("Escape");
    await WaitSelected(tab, null);
    await tab.waitForFunction((row) => {
      const top = document.getElementById("hex").getBoundingClientRect().top;
      const rows = [...document.querySelectorAll("#hex .hex-row")];
      return rows.find((element) => element.getBoundingClientRect().top >= top - 1)?.firstChild.textContent === row;
    }, sdev.offset.toString(16).padStart(8, "0"), { timeout: 10_000 }).catch(() => faults.Expect(false, "the pane never followed the report to SDEV"));

    await ClickText(tab, 0, "Table Size");
    await Expect(tab, "the header's Table Size line", 8, 4, { text: "Table Size", place: "MD33 #0, record 0: Table Size" });
    faults.Same(U32(8), entries.length, "the sample's table count, read twice");
    await tab.keyboard.press("Escape");
    await WaitSelected(tab, null);
    const cleared = await Shown(tab);
    faults.Same([cleared.bytes, cleared.reportText], ["", null], "Escape: nothing selected on either side");

    await ClickText(tab, sdev.offset, "TimeLength");
    await Expect(tab, "SDEV's TimeLength line", sdev.offset + 12, 4, { text: "TimeLength = 1000" });

    const third = String(U32(u32.offset + 8));
    await ClickText(tab, u32.offset, third);
    const element = await Expect(tab, "the U32_ block's third element", u32.offset + 8, 4, { text: third });
    faults.Same(element.place, `U32_ #${entries.indexOf(u32)}, record 0: U32_[2]`, "the element's place");

    // U8__'s first "<" (its bytes shown as themselves, "<" as "&lt;"), picked in the pane.
    const u8 = Block("U8__");
    const less = u8.offset + model.subarray(u8.offset, u8.offset + u8.count).indexOf(0x3c);
    await ClickByte(tab, less);
    await Expect(tab, "U8__'s element \"<\"", less, 1,
                 { text: "<", place: `U8__ #${entries.indexOf(u8)}, record 0: U8__[${less - u8.offset}]` });
    // A byte inside SDEV's Flags, clicked in the pane.
    await ClickByte(tab, sdev.offset + 9);
    await Expect(tab, "a byte of SDEV's Flags", sdev.offset + 8, 4,
                 { text: "Flags = ", place: `SDEV #${sdevRow}, record 0: Flags` });
    // Bytes in no block's record: just past STC_'s two records of 140 bytes,
    // before the next block; and past the header's 20 bytes.
    const stc = Block("STC_");
    for (const [what, at] of [["a byte between blocks", stc.offset + stc.count * 140], ["a byte past the header", 20]]) {
      await ClickByte(tab, at);
      const between = await Expect(tab, what, at, 1);
      faults.Same(between.place, "not shown in the report: between blocks", `${what}: what it says`);
      faults.Same(between.reportText, null, `${what}: nothing highlighted in the report`);
    }
    // BAT_'s one record of 16 bytes keeps its last 2 unshown. The report,
    // at its top, is brought to the block by its last byte.
    const bat = Block("BAT_");
    const batRow = entries.indexOf(bat);
    // Whether a drawn piece of block `row`'s section shows in the report.
    const InView = (row) => tab.evaluate((row) => {
      const view = document.getElementById("report").getBoundingClientRect();
      return [...document.querySelectorAll(`#report [data-section="${row}"] > [data-piece]`)].some((piece) => {
        const box = piece.getBoundingClientRect();
        return box.bottom > view.top && box.top < view.bottom;
      });
    }, row);
    await tab.evaluate(() => { document.getElementById("report").scrollTop = 0; });
    await Settled(tab);
    faults.Same(await InView(batRow), false, "the report at its top: BAT_ not in view");
    await ClickByte(tab, bat.offset + 15);
    const hidden = await Expect(tab, "BAT_'s hidden bytes", bat.offset + 14, 2,
                                { place: `not shown in the report: hidden bytes of BAT_ #${batRow}, record 0` });
    faults.Same(hidden.reportText, null, "BAT_'s hidden bytes: nothing highlighted in the report");
    faults.Same(await InView(batRow), true, "BAT_'s hidden bytes: the report brought to the block");

    // Tab reaches the pane; arrows move the byte from TimeLength's last to
    // the reference after it, and the report follows.
    await ClickByte(tab, sdev.offset + 15);
    await WaitSelected(tab, `${sdev.offset + 12}+4`);
    await tab.evaluate(() => document.activeElement?.blur());
    let tabs = 0;
    while (tabs++ < 400 && !(await tab.evaluate(() => document.activeElement?.id === "hex"))) await tab.keyboard.press("Tab");
    faults.Expect(tabs < 400, "Tab never reached the hex pane");
    await tab.keyboard.press("ArrowRight");
    const moved = await Expect(tab, "ArrowRight from TimeLength", sdev.offset + 16, 8, { text: "DataEVNT" });
    faults.Same(moved.cursor, sdev.offset + 16, "ArrowRight: the cursor's byte");
    await tab.keyboard.press("ArrowUp");
    await Expect(tab, "ArrowUp: 16 bytes back, in Timeline", sdev.offset, 8, { text: "TimelineI32" });
    // Blocks start on a row: SDEV's first row ends in TimeLength.
    await tab.keyboard.press("End");
    const rowEnd = await Expect(tab, "End: the row's last byte, in TimeLength", sdev.offset + 12, 4, { text: "TimeLength" });
    faults.Same(rowEnd.cursor, sdev.offset + 15, "End: the cursor's byte");
    await tab.keyboard.press("Escape");
    await WaitSelected(tab, null);

    // The report opened as a file, and its model beside it.
    const report = ReportOf(options, work, options.sample, "sample");
    faults.Same(await Load(tab, report), "ready", "the sample's report opened: state");
    faults.Same(await tab.isVisible("#bytes"), false, "the report alone: no bytes shown");
    await tab.waitForSelector("label:has(#model-open):not([hidden])");
    await tab.setInputFiles("#model-open", options.sample);
    await tab.waitForSelector("#bytes:not([hidden])");
    faults.Same(await tab.isVisible("label:has(#model-open)"), false, "the model beside: the control hidden");
    await ClickText(tab, 0, "Table Size");
    await Expect(tab, "beside: the header's Table Size line", 8, 4, { text: "Table Size" });
    await ClickByte(tab, sdev.offset + 9);
    await Expect(tab, "beside: a byte of SDEV's Flags", sdev.offset + 8, 4, { text: "Flags = " });

    // A model that is not the report's is refused, said in the message.
    await Load(tab, report);
    const other = `${work}/other.m3`;
    const changed = Buffer.from(model);
    // TimeLength made 100 times as long: a report longer than the one shown.
    changed.writeUInt32LE(U32(sdev.offset + 12) * 100, sdev.offset + 12);
    fs.writeFileSync(other, changed);
    await tab.setInputFiles("#model-open", other);
    await tab.waitForFunction(() => !document.getElementById("message").hidden);
    faults.Expect(/not the report shown/.test(await tab.textContent("#message")),
                  `another model beside: the message says ${await tab.textContent("#message")}`);
    faults.Same(seen.errors, [], "errors in the page");
  });
  faults.Finish("ViewerSelect");
}

Main().catch(Fail);
