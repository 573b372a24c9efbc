// Opens reports in headless Chromium, as a reader would, and checks the DOM
// that the browser built from them against the model they were made from.
//
//   node report_in_browser.mjs --quorbel BIN --hostile-tool BIN --sample FILE.m3
//                              --work DIR [--screenshots DIR]
//
// The sample's report is also drawn twice, into sample-report.png (its top)
// and sample-record.png (the root model's section, reached through the
// header's link to its row and that row's link), in --screenshots or --work.
//
// Chromium is taken from $QUORBEL_CHROMIUM, else found on PATH. Without it
// the run is skipped (exit 77). Chromium is driven over its DevTools protocol
// on a pipe, so nothing but Node.js itself is needed.
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";

const kSkipped = 77;
const kTimeoutMs = 60000;

function Arguments(argv) {
  const options = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith("--") || i + 1 >= argv.length) {
      throw new Error(`bad argument ${argv[i]}`);
    }
    options[argv[i].slice(2)] = argv[i + 1];
  }
  for (const name of ["quorbel", "hostile-tool", "sample", "work"]) {
    if (!options[name]) throw new Error(`missing --${name}`);
  }
  return options;
}

function FindChromium() {
  if (process.env.QUORBEL_CHROMIUM) return process.env.QUORBEL_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  return null;
}

function Skip(reason) {
  const banner = [
    "*".repeat(72),
    `* SKIPPED: the report was NOT checked in a browser: ${reason}.`,
    "* Install Chromium (Debian: apt-get install chromium) or point",
    "* QUORBEL_CHROMIUM at a Chromium executable.",
    "*".repeat(72),
  ].join("\n");
  console.log(banner);
  console.error(banner);
  process.exit(kSkipped);
}

function Run(program, args) {
  const run = spawnSync(program, args, { encoding: "utf8" });
  if (run.error) throw run.error;
  if (run.status !== 0) {
    throw new Error(`${program} ${args.join(" ")} exited ${run.status}: ${run.stderr}`);
  }
}

// What the report is derived from: the header and the reference table, read
// straight from the model file.
function ReadModel(file) {
  const bytes = fs.readFileSync(file);
  const u32 = (offset) => (offset + 4 <= bytes.length ? bytes.readUInt32LE(offset) : 0);
  // A tag is shown last stored byte first.
  const tagAt = (offset) =>
    [...bytes.subarray(offset, offset + 4).toString("latin1")].reverse().join("");
  const tableOffset = u32(4);
  const tableCount = u32(8);
  const entries = [];
  for (let i = 0; i < tableCount; ++i) {
    const at = tableOffset + 16 * i;
    entries.push({ tag: tagAt(at), offset: u32(at + 4), count: u32(at + 8),
                   version: u32(at + 12) });
  }
  const block = (entry) => bytes.subarray(entry.offset, entry.offset + entry.count);
  return { magic: tagAt(0), tableOffset, rootIndex: u32(16), entries, block };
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

// Chromium's DevTools protocol over --remote-debugging-pipe: JSON messages
// ended by a NUL byte, commands on fd 3, replies and events on fd 4.
class Browser {
  static Launch(executable, profile) {
    const flags = [
      "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--hide-scrollbars", `--user-data-dir=${profile}`, "--remote-debugging-pipe",
    ];
    if (process.getuid?.() === 0) flags.push("--no-sandbox");
    const child = spawn(executable, [...flags, "about:blank"],
                        { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    return new Browser(child);
  }

  constructor(child) {
    this.child = child;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = "";
    const gone = (why) => {
      for (const { reject } of this.pending.values()) {
        reject(new Error(`Chromium ${why}: ${this.stderr}`));
      }
      this.pending.clear();
      this.gone = why;
    };
    this.exited = new Promise((resolve) => {
      child.on("exit", (code, signal) => { gone(`exited (${signal || code})`); resolve(); });
      child.on("error", (error) => { gone(`could not be started (${error.message})`); resolve(); });
    });
    child.stderr.on("data", (data) => { this.stderr += data; });
    // A write after Chromium is gone fails; the exit above tells why.
    child.stdio[3].on("error", () => {});
    let buffered = "";
    child.stdio[4].setEncoding("utf8");
    child.stdio[4].on("data", (data) => {
      buffered += data;
      let end;
      while ((end = buffered.indexOf("\0")) >= 0) {
        this.Receive(JSON.parse(buffered.slice(0, end)));
        buffered = buffered.slice(end + 1);
      }
    });
  }

  Receive(message) {
    if (message.id !== undefined) {
      const waiting = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
      else waiting.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  Send(method, params = {}, sessionId = undefined) {
    if (this.gone) {
      return Promise.reject(new Error(`${method}: Chromium ${this.gone}: ${this.stderr}`));
    }
    const id = this.nextId++;
    this.child.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + "\0");
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject, method }));
  }

  NextEvent(method, sessionId) {
    return new Promise((resolve) => {
      const listener = (message) => {
        if (message.method !== method || message.sessionId !== sessionId) return;
        this.listeners.splice(this.listeners.indexOf(listener), 1);
        resolve(message.params);
      };
      this.listeners.push(listener);
    });
  }

  async Close() {
    await this.Send("Browser.close").catch(() => {});
    await this.exited;
  }
}

// One tab, as wide as a reading window, that records any dialog a script
// tries to open.
async function OpenPage(browser) {
  const { targetId } = await browser.Send("Target.createTarget", { url: "about:blank" });
  const { sessionId } = await browser.Send("Target.attachToTarget", { targetId, flatten: true });
  const page = { sessionId, dialogs: [] };
  page.send = (method, params) => browser.Send(method, params, sessionId);
  browser.listeners.push((message) => {
    if (message.sessionId !== sessionId) return;
    if (message.method !== "Page.javascriptDialogOpening") return;
    page.dialogs.push(message.params.message);
    page.send("Page.handleJavaScriptDialog", { accept: true });
  });
  await page.send("Page.enable");
  await page.send("Emulation.setDeviceMetricsOverride",
                  { width: 900, height: 1000, deviceScaleFactor: 1, mobile: false });
  return page;
}

async function Load(browser, page, file) {
  const loaded = browser.NextEvent("Page.loadEventFired", page.sessionId);
  const { errorText } = await page.send("Page.navigate", { url: pathToFileURL(file).href });
  if (errorText) throw new Error(`loading ${file}: ${errorText}`);
  await loaded;
  const { result, exceptionDetails } = await page.send("Runtime.evaluate", {
    expression: `(${ReadDom.toString()})()`,
    returnByValue: true,
  });
  if (exceptionDetails) throw new Error(`reading the DOM: ${exceptionDetails.text}`);
  return result.value;
}

// Clicks the first link that `selector` finds, waits for the page to be
// drawn at its target and returns where the browser went: the new location's
// fragment, marked "(not shown)" unless an anchor of that name is in view.
async function FollowLink(page, selector) {
  const { result } = await page.send("Runtime.evaluate", {
    expression: `new Promise((resolve) => {
      const link = document.querySelector(${JSON.stringify(selector)});
      if (link) link.click();
      requestAnimationFrame(() => requestAnimationFrame(() => {
        const anchor = document.getElementsByName(location.hash.slice(1))[0];
        const top = anchor ? anchor.getBoundingClientRect().top : -Infinity;
        resolve(location.hash + (top > -1 && top < innerHeight ? "" : " (not shown)"));
      }));
    })`,
    awaitPromise: true,
    returnByValue: true,
  });
  return result.value;
}

async function Screenshot(page, file) {
  const { data } = await page.send("Page.captureScreenshot", { format: "png" });
  fs.writeFileSync(file, Buffer.from(data, "base64"));
  console.log(`screenshot: ${file}`);
}

const Hex = (value) => value.toString(16);
const Printable = (bytes) => bytes.every((b) => b >= 0x20 && b < 0x7f);
const TextOf = (bytes) => Buffer.from(bytes).toString("latin1");

// Every check of one report; returns the faults found, empty when none.
function Check(model, dom, dialogs) {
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
  const options = Arguments(process.argv.slice(2));
  const chromium = FindChromium();
  if (!chromium) Skip("no Chromium found ($QUORBEL_CHROMIUM unset, no chromium on PATH)");
  if (!fs.existsSync(chromium)) Skip(`QUORBEL_CHROMIUM names no file: ${chromium}`);

  const started = Date.now();
  fs.mkdirSync(options.work, { recursive: true });
  const hostile = path.join(options.work, "hostile.m3");
  Run(options["hostile-tool"], [hostile]);
  const models = [["sample", options.sample], ["hostile", hostile]];

  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "quorbel-chromium-"));
  const browser = Browser.Launch(chromium, profile);
  const timer = setTimeout(() => {
    console.error(`FAILED: no answer from Chromium within ${kTimeoutMs} ms\n${browser.stderr}`);
    browser.child.kill("SIGKILL");
    process.exit(1);
  }, kTimeoutMs);
  let failed = false;
  try {
    const { product } = await browser.Send("Browser.getVersion");
    console.log(`Browser: ${product} (${chromium})`);
    const page = await OpenPage(browser);
    for (const [name, modelFile] of models) {
      const report = path.join(options.work, `${name}.html`);
      Run(options.quorbel, [modelFile, report]);
      const model = ReadModel(modelFile);
      page.dialogs.length = 0;
      const dom = await Load(browser, page, report);
      const faults = Check(model, dom, page.dialogs);
      const shots = options.screenshots || options.work;
      if (name === "sample") await Screenshot(page, path.join(shots, "sample-report.png"));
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
      if (name === "sample") await Screenshot(page, path.join(shots, "sample-record.png"));
      console.log(`${name}: ${model.entries.length} entries, ${dom.links.length} links, ` +
                  `${faults.length === 0 ? "ok" : "FAILED"}`);
      for (const fault of faults) console.log(`  ${fault}`);
      failed ||= faults.length > 0;
    }
  } finally {
    await browser.Close();
    clearTimeout(timer);
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`browser test ${failed ? "FAILED" : "passed"} in ${Date.now() - started} ms`);
  process.exit(failed ? 1 : 0);
}

Main().catch((error) => {
  console.error(`FAILED: ${error.stack || error}`);
  process.exit(1);
});
