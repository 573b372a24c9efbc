// Opens reports in headless Chromium, as a reader would, and checks the DOM
// that the browser built from them against the model they were made from.
//
//   node report_in_browser.mjs --quorbel BIN --hostile-tool BIN --sample FILE.m3
//                              [--work DIR] [--screenshots DIR]
//
// The reports are written in --work, or in a scratch directory removed at
// exit. With --screenshots, the sample's report is also drawn twice, into
// sample-report.png (its top) and sample-record.png (the root model's
// section, reached through the header's link to its row and that row's
// link), for the README; no check looks at them.
//
// Chromium is started through the shared launcher (viewer/tests/chromium.mjs);
// without Chromium or playwright-core the run is skipped (exit 77).
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { ParseArguments } from "../../viewer/tests/arguments.mjs";
import { LaunchChromium } from "../../viewer/tests/chromium.mjs";
import { ReadTable } from "../../viewer/tests/model_table.mjs";
import { Fail, Run, Scratch, Screenshot } from "../../viewer/tests/viewer_harness.mjs";

const kUnchecked = "the report was NOT checked in a browser";
const kTimeoutMs = 100000;

// What the report is derived from: the header and the reference table, read
// straight from the model file.
function ReadModel(file) {
  const bytes = fs.readFileSync(file);
  const block = (entry) => bytes.subarray(entry.offset, entry.offset + entry.count);
  return { ...ReadTable(bytes), block };
}

// Runs in the page: collects what the checks need from the DOM.
function ReadDom() {
  const elements = [...document.querySelectorAll("*")];
  const links = [...document.querySelectorAll("a[href]")].map((a) => a.getAttribute("href"));
  const landing = (name) => {
    const anchors = document.getElementsByName(name);
    if (anchors.length === 0) return null;
    const anchor = anchors[0];
    return { next: anchor.nextElementSibling?.tagName, row: anchor.parentElement.textContent };
  };
  const targets = {};
  for (const href of links) {
    if (href.startsWith("#")) targets[href] = landing(href.slice(1));
  }
  const outer = document.body.firstElementChild;
  return {
    bodyChildren: [...document.body.children].map((e) => e.localName),
    outerChildren: outer ? [...outer.children].map((e) => e.localName) : [],
    elementNames: [...new Set(elements.map((e) => e.localName))].sort(),
    attributes: [...new Set(elements.flatMap(
        (e) => [...e.attributes].map((a) => `${e.localName}[${a.name}]`)))].sort(),
    headings: [...document.querySelectorAll("h3")].map((h) => h.textContent),
    rows: [...document.querySelectorAll("div > a[name^='i_']")].map((a) => ({
      name: a.getAttribute("name"),
      text: a.parentElement.textContent,
      links: [...a.parentElement.querySelectorAll("a[href]")].map((l) => l.getAttribute("href")),
    })),
    sectionSpans: [...document.querySelectorAll("h3")].map((h) => [...h.parentElement.children]
        .filter((c) => c.localName === "span").map((s) => s.textContent)),
    links,
    targets,
  };
}

// Opens `file` in `page`, noting every request that is not for the file
// itself, and returns what ReadDom collects.
async function Load(page, file, requests) {
  const url = pathToFileURL(file).href;
  const noted = (request) => { if (request.url() !== url) requests.push(request.url()); };
  page.on("request", noted);
  try {
    await page.goto(url, { waitUntil: "load" });
    return await page.evaluate(ReadDom);
  } finally {
    page.off("request", noted);
  }
}

// Clicks the first link that `selector` finds, waits for the page to be
// drawn at its target and returns where the browser went: the new location's
// fragment, marked "(not shown)" unless an anchor of that name is in view.
function FollowLink(page, selector) {
  return page.evaluate((selector) => new Promise((resolve) => {
    const link = document.querySelector(selector);
    if (link) link.click();
    requestAnimationFrame(() => requestAnimationFrame(() => {
      const anchor = document.getElementsByName(location.hash.slice(1))[0];
      const top = anchor ? anchor.getBoundingClientRect().top : -Infinity;
      resolve(location.hash + (top > -1 && top < innerHeight ? "" : " (not shown)"));
    }));
  }), selector);
}

const Hex = (value) => value.toString(16);
const Printable = (bytes) => bytes.every((b) => b >= 0x20 && b < 0x7f);
const TextOf = (bytes) => Buffer.from(bytes).toString("latin1");

// Every check of one report; returns the faults found, empty when none.
function Check(model, dom, dialogs, requests) {
  const faults = [];
  const expect = (ok, what) => { if (!ok) faults.push(what); };
  const same = (actual, expected, what) =>
    expect(JSON.stringify(actual) === JSON.stringify(expected),
           `${what}: got ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
  const size = model.entries.length;

  // Only the report's own markup: no element or attribute made from file bytes.
  same(dom.elementNames, ["a", "b", "body", "br", "div", "h3", "head", "html", "span"],
       "element names");
  same(dom.attributes, ["a[href]", "a[name]"], "attributes");
  same(dialogs, [], "dialogs opened by scripts");
  same(requests, [], "requests beyond the report itself");

  same(dom.bodyChildren, ["div"], "elements in the body");
  same(dom.outerChildren, ["a", "h3", ...Array(2 * size).fill("div")],
       "outer section (anchor, heading, index rows, sections)");
  same(dom.headings,
       [{ tag: model.magic, offset: model.tableOffset, count: size }, ...model.entries]
           .map((e) => `0x${Hex(e.offset)} ${e.tag} [${e.count}]`),
       "headings (outer, then one per table entry)");

  same(dom.rows.map((r) => r.name), model.entries.map((_, i) => `i_${i}`), "index row anchors");
  model.entries.forEach((entry, i) => {
    const row = dom.rows[i];
    if (!row) return;
    same(row.text, `#${i} ${entry.tag}-${entry.version} [${entry.count}]  0x${Hex(entry.offset)}`,
         `index row ${i}`);
    same(row.links, [`#a_${Hex(entry.offset)}`], `links of index row ${i}`);
    const target = dom.targets[`#a_${Hex(entry.offset)}`];
    expect(target?.next === "H3", `index row ${i} lands on no section anchor`);
  });

  for (const href of dom.links) {
    expect(href.startsWith("#"), `link ${href} leaves the report`);
    const match = /^#(a|i)_(.*)$/.exec(href);
    if (!match) continue;
    if (match[1] === "a") {
      expect(dom.targets[href] !== null, `link ${href} lands on no anchor`);
    } else if (/^\d+$/.test(match[2]) && Number(match[2]) < size) {
      const target = dom.targets[href];
      expect(target?.row.startsWith(`#${match[2]} `), `reference ${href} lands on no index row`);
    }
  }
  expect(dom.links.includes(`#i_${model.rootIndex}`), "no link to the root model's row");

  // Text blocks and bytes read back exactly, as text, where they are plain ASCII.
  model.entries.forEach((entry, i) => {
    const spans = dom.sectionSpans[i + 1] || [];
    const bytes = [...model.block(entry)];
    if (entry.tag === "CHAR") {
      const end = bytes.indexOf(0);
      const text = bytes.slice(0, end < 0 ? bytes.length : end);
      if (Printable(text)) same(spans, [`'${TextOf(text)}'`], `text of CHAR entry ${i}`);
    } else if (entry.tag === "U8__" && Printable(bytes)) {
      same(spans, [`{${bytes.map((b) => `${TextOf([b])}, `).join("")}}`],
           `bytes of U8__ entry ${i}`);
    }
  });
  return faults;
}

async function Main() {
  const options = ParseArguments(process.argv.slice(2), ["quorbel", "hostile-tool", "sample"]);
  const started = Date.now();
  const work = options.work ?? Scratch();
  fs.mkdirSync(work, { recursive: true });
  const hostile = path.join(work, "hostile.m3");
  Run(options["hostile-tool"], [hostile]);
  const models = [["sample", options.sample], ["hostile", hostile]];

  const browser = await LaunchChromium(kUnchecked);
  // A page that never settles fails the run rather than hang it; Playwright
  // takes its browser down when the process exits.
  setTimeout(() => {
    console.error(`FAILED: the browser did not finish within ${kTimeoutMs} ms`);
    process.exit(1);
  }, kTimeoutMs).unref();
  let failed = false;
  try {
    console.log(`Browser: Chromium ${browser.version()}`);
    // As wide as a reading window; a dialog that a script opens is noted.
    const page = await browser.newPage({ viewport: { width: 900, height: 1000 },
                                         deviceScaleFactor: 1 });
    const dialogs = [];
    page.on("dialog", (dialog) => { dialogs.push(dialog.message()); dialog.accept(); });
    for (const [name, modelFile] of models) {
      const report = path.join(work, `${name}.html`);
      Run(options.quorbel, [modelFile, report]);
      const model = ReadModel(modelFile);
      dialogs.length = 0;
      const requests = [];
      const dom = await Load(page, report, requests);
      const faults = Check(model, dom, dialogs, requests);
      const shots = name === "sample" && options.screenshots;
      if (shots) await Screenshot(page, path.join(shots, "sample-report.png"));
      // As a reader would: from the header's root model link to its row, and
      // on from the row to the section.
      const row = `#i_${model.rootIndex}`;
      const section = `#a_${Hex(model.entries[model.rootIndex]?.offset ?? 0)}`;
      const went = [await FollowLink(page, `a[href='${row}']`),
                    await FollowLink(page, `a[name='${row.slice(1)}'] ~ a[href]`)];
      if (went.join() !== [row, section].join()) {
        faults.push(`clicking the root model link went to ${went.join(", then ")}, ` +
                    `not ${row}, then ${section}`);
      }
      if (shots) await Screenshot(page, path.join(shots, "sample-record.png"));
      console.log(`${name}: ${model.entries.length} entries, ${dom.links.length} links, ` +
                  `${faults.length === 0 ? "ok" : "FAILED"}`);
      for (const fault of faults) console.log(`  ${fault}`);
      failed ||= faults.length > 0;
    }
  } finally {
    await browser.close();
  }
  console.log(`browser test ${failed ? "FAILED" : "passed"} in ${Date.now() - started} ms`);
  process.exit(failed ? 1 : 0);
}

Main().catch(Fail);
