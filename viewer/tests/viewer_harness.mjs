// What the viewer's browser tests share (the benchmarks and the picture
// scripts use parts of it too): arguments, a scratch directory that goes
// away however the test ends, the tools they run, the viewer page, a file
// chosen or dropped on it, the plain page of a report, and the collected
// faults.
//   node TEST.mjs --page build/viewer/index.html --quorbel BIN [--bench-tool BIN]
//                 [--hostile-tool BIN] [--sample FILE.m3]
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { ParseArguments } from "./arguments.mjs";
import { LaunchChromium, Skip } from "./chromium.mjs";

export function Arguments(what) {
  const options = ParseArguments(process.argv.slice(2));
  if (!options.page || !fs.existsSync(options.page)) {
    Skip(what, `no viewer page at ${options.page} (make viewer builds it; it needs npm)`);
  }
  return options;
}

// A scratch directory removed at exit, whether the test passes, fails or throws.
export function Scratch() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quorbel-viewer-"));
  const Remove = () => fs.rmSync(dir, { recursive: true, force: true });
  process.on("exit", Remove);
  for (const signal of ["SIGINT", "SIGTERM"]) process.on(signal, () => process.exit(1));
  return dir;
}

// Runs a tool; its files are bounded by the scratch directory's test.
export function Run(tool, args) {
  const result = spawnSync(tool, args, { encoding: "utf8", timeout: 60_000 });
  if (result.status !== 0) throw new Error(`${tool} ${args.join(" ")} failed: ${result.stderr || result.error}`);
}

// The tool's report of `model`, written in `dir` as NAME.html; returns its path.
export function ReportOf(options, dir, model, name) {
  const report = path.join(dir, `${name}.html`);
  Run(options.quorbel, [model, report]);
  return report;
}

// A model that the bench model generator makes of `args` (kind, MiB, seed),
// written in `dir` as NAME.m3, and the tool's report of it; returns the
// report's path.
export function BenchReport(options, dir, name, args) {
  const model = path.join(dir, `${name}.m3`);
  Run(options["bench-tool"], [...args, model]);
  return ReportOf(options, dir, model, name);
}

// The viewer page, with everything it does recorded: requests, dialogs,
// console errors and uncaught exceptions.
export async function OpenViewer(browser, page, { width = 1280, height = 800 } = {}) {
  const tab = await browser.newPage({ viewport: { width, height } });
  const seen = { requests: [], dialogs: [], errors: [] };
  tab.on("request", (request) => seen.requests.push(request.url()));
  tab.on("dialog", (dialog) => {
    seen.dialogs.push(dialog.message());
    void dialog.dismiss();
  });
  tab.on("console", (message) => {
    if (message.type() === "error") seen.errors.push(message.text());
  });
  tab.on("pageerror", (error) => seen.errors.push(error.message));
  await tab.goto(pathToFileURL(path.resolve(page)).href);
  return { tab, seen };
}

// Opens `file` through the file chooser; resolves with the state it
// reached, once a report shown is indexed whole and its view drawn.
export async function Load(tab, file) {
  await tab.evaluate(() => delete document.documentElement.dataset.state);
  await tab.setInputFiles("#open", file);
  await tab.waitForFunction(() => {
    const { state, indexed } = document.documentElement.dataset;
    return state === "refused" || (state === "ready" && indexed === "done");
  }, null, { timeout: 60_000 });
  await Settled(tab);
  return tab.evaluate(() => document.documentElement.dataset.state);
}

// Drops `bytes` on the page as a file named `name`, as a reader's drag would;
// resolves with the state reached once the conversion is shown.
export async function Drop(tab, name, bytes) {
  await tab.evaluate(async ({ name, bytes }) => {
    const data = Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([data], name));
    document.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, { name, bytes: bytes.toString("base64") });
  await tab.waitForFunction(() => ["ready", "refused"].includes(document.documentElement.dataset.state) &&
                                  !document.getElementById("conversion")?.hidden, null, { timeout: 60_000 });
  return tab.evaluate(() => document.documentElement.dataset.state);
}

// Draws the tab's view into `file`, once the page has drawn a frame of its
// own: Chromium refuses a capture asked for before that ("Unable to capture
// screenshot"), as it may be just after a navigation on a loaded machine.
export async function Screenshot(tab, file) {
  await tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  await tab.screenshot({ path: file });
  console.log(`screenshot: ${file}`);
}

// Resolves once the view has drawn what it shows: two frames, then until it
// asks the model for no more pieces. Evaluated in the page (as source).
export const kSettled = `async () => {
  const report = document.getElementById("report");
  for (;;) {
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    if (!("busy" in report.dataset)) return;
  }
}`;

// Waits in the page until the view has drawn what it shows.
export async function Settled(tab) {
  await tab.evaluate(`(${kSettled})()`);
}

// What a section shows beyond its text: each run of text with the elements
// around it that change how it reads (bold, heading, link and its target),
// each line break and each named anchor. Runs are merged across the nodes
// that split them, so a section drawn in pieces compares with the same
// section parsed whole. Evaluated in the page (as source: it must run there).
const kShapeOf = `(nodes) => {
  const runs = [];
  const Add = (context, text) => {
    const last = runs[runs.length - 1];
    if (last && last[0] === context && !context.startsWith("<")) last[1] += text;
    else if (text !== "" || context.startsWith("<")) runs.push([context, text]);
  };
  const Walk = (node, context) => {
    if (node.nodeType === Node.TEXT_NODE) return Add(context, node.data);
    if (node.nodeType !== Node.ELEMENT_NODE) return;
    const name = node.localName;
    if (name === "br") Add("<br>", "");
    if (name === "a" && node.hasAttribute("name")) Add("<a name=" + node.getAttribute("name") + ">", "");
    let inner = context;
    if (name === "b" || name === "h3") inner += "/" + name;
    if (name === "a" && node.hasAttribute("href")) inner += "/a " + node.getAttribute("href");
    for (const child of node.childNodes) Walk(child, inner);
  };
  for (const node of nodes) Walk(node, "");
  return runs;
}`;

function MergeShapes(parts) {
  const runs = [];
  for (const [context, text] of parts.flat()) {
    const last = runs[runs.length - 1];
    if (last && last[0] === context && !context.startsWith("<")) last[1] += text;
    else runs.push([context, text]);
  }
  return runs;
}

// Every section as the viewer draws it, scrolled from top to bottom:
// { texts: { key: text }, shapes: { key: shape } }, key -1 for the outer section.
export async function ViewerSections(tab) {
  const pieces = await tab.evaluate(`(async () => {
    const ShapeOf = ${kShapeOf};
    const report = document.getElementById("report");
    const seen = {};
    const Frame = ${kSettled};
    for (let top = 0; ; top += report.clientHeight) {
      report.scrollTop = top;
      await Frame();
      for (const section of document.querySelectorAll("[data-section]")) {
        for (const piece of section.querySelectorAll(":scope > [data-piece]")) {
          seen[section.dataset.section + "/" + piece.dataset.piece] = [piece.textContent, ShapeOf([piece])];
        }
      }
      if (report.scrollTop + report.clientHeight >= report.scrollHeight - 1) break;
    }
    return seen;
  })()`);
  const texts = {};
  const shapes = {};
  const keys = Object.keys(pieces).map((key) => key.split("/").map(Number)).sort((a, b) => a[0] - b[0] || a[1] - b[1]);
  for (const [section, piece] of keys) {
    const [text, shape] = pieces[`${section}/${piece}`];
    texts[section] = (texts[section] ?? "") + text;
    (shapes[section] ??= []).push(shape);
  }
  for (const key of Object.keys(shapes)) shapes[key] = MergeShapes(shapes[key]);
  return { texts, shapes };
}

export async function ViewerTexts(tab) {
  return (await ViewerSections(tab)).texts;
}

// Every section of the report opened whole as a plain page, in the form of
// ViewerSections: the outer section up to its first block's section, then
// each block's section.
export async function PlainSections(browser, report) {
  const tab = await browser.newPage();
  await tab.goto(pathToFileURL(report).href);
  const sections = await tab.evaluate(`(() => {
    const ShapeOf = ${kShapeOf};
    const outer = document.body.firstElementChild;
    const sections = [...outer.children].filter((child) => child.localName === "div" &&
                                                          child.firstElementChild?.nextElementSibling?.localName === "h3");
    const head = [];
    for (const node of outer.childNodes) {
      if (node === sections[0]) break;
      head.push(node);
    }
    const texts = { "-1": head.map((node) => node.textContent).join("") };
    const shapes = { "-1": ShapeOf(head) };
    sections.forEach((section, key) => {
      texts[key] = section.textContent;
      shapes[key] = ShapeOf([section]);
    });
    return { texts, shapes };
  })()`);
  await tab.close();
  return sections;
}

export async function PlainTexts(browser, report) {
  return (await PlainSections(browser, report)).texts;
}

// A report written by hand in the tool's markup: the table's heading at
// offset `table`, a row for each block, then each block's section with its
// body. A block is { tag, offset, count, version, body }; its tag and body
// stand as the report's bytes would (each character one byte, as latin1).
export function HandReport(table, blocks) {
  const Hex = (value) => value.toString(16);
  let text = `<div><a name='a_${Hex(table)}'></a><h3>0x${Hex(table)} MD33 [${blocks.length}]</h3>\n`;
  blocks.forEach(({ tag, offset, count, version = 0 }, i) => {
    text += `<div><a name='i_${i}'></a><b>#${i}</b> ${tag}-${version} [${count}] <a href='#a_${Hex(offset)}'> 0x${Hex(offset)}</a></div>\n`;
  });
  for (const { tag, offset, count, body = "" } of blocks) {
    text += `<div><a name='a_${Hex(offset)}'></a><h3>0x${Hex(offset)} ${tag} [${count}]</h3>\n${body}</div>\n`;
  }
  return `${text}</div>\n`;
}

// A report of a U8__ block holding `bytes` (each byte raw, then ", ") and a
// CHAR block holding `text` (raw bytes), written by hand in the report's
// markup.
export function ByteReport({ bytes, text }) {
  const Latin1 = (codes) => Buffer.from(codes).toString("latin1");
  return Buffer.from(HandReport(0x14, [
    { tag: "U8__", offset: 0x40, count: bytes.length, body: `<span>{${Latin1(bytes.flatMap((byte) => [byte, 0x2c, 0x20]))}}</span></br>` },
    { tag: "CHAR", offset: 0x80, count: text.length, body: `<span>'${Latin1(text)}'</span></br>` },
  ]), "latin1");
}

export class Faults {
  list = [];
  Expect(ok, what) {
    if (!ok) this.list.push(what);
  }
  Same(actual, expected, what) {
    const a = String(JSON.stringify(actual));
    const e = String(JSON.stringify(expected));
    this.Expect(a === e, `${what}: got ${a.slice(0, 400)}, expected ${e.slice(0, 400)}`);
  }
  Finish(name) {
    for (const fault of this.list) console.log(`FAULT: ${fault}`);
    console.log(`${name}: ${this.list.length === 0 ? "passed" : `FAILED (${this.list.length})`}`);
    process.exit(this.list.length === 0 ? 0 : 1);
  }
}

// Runs `body(browser)` with a started Chromium, closing it at the end.
export async function WithBrowser(what, body) {
  const browser = await LaunchChromium(what);
  try {
    await body(browser);
  } finally {
    await browser.close();
  }
}

export function Fail(error) {
  console.error(`FAILED: ${error.stack || error}`);
  process.exit(1);
}
