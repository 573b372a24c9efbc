// Files the viewer must not trust: the report of the hostile model (bytes
// that look like markup), a page full of script and remote images that is no
// report, a report with such markup pushed into a section, a report cut
// short, one with garbage in place of a section or of an index row, one
// whose heading miscounts, one with more after its end. Nothing runs,
// nothing loads, the page's policy forbids both; what begins as a report
// but is none is refused, what does not is converted; a damaged report
// shows what it can and says at which byte it stopped making sense; markup
// nested deeper than a browser's parser goes, and runs of megabytes with no
// break, open with Chromium's text.
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { Arguments, Fail, Faults, HandReport, Load, OpenViewer, PlainSections, PlainTexts, ReportOf, Run, Scratch,
         ViewerSections, ViewerTexts, WithBrowser } from "./viewer_harness.mjs";

const kWhat = "the viewer was NOT checked on untrusted files";

// Would set the sentinel, open a dialog or fetch if anything ran or loaded.
const kHostileMarkup =
  "<script>window.sentinel = 1; alert('script ran')</script>" +
  "<img src='http://127.0.0.1:9/image.png' onerror=\"window.sentinel = 2; alert('handler ran')\">" +
  "<iframe src='http://127.0.0.1:9/frame'></iframe><link rel=stylesheet href='http://127.0.0.1:9/style.css'>" +
  "<svg onload=\"window.sentinel = 3\"></svg><a href='javascript:window.sentinel=4'>x</a><a name='x'>y</a>";

async function Main() {
  const options = Arguments(kWhat);
  const work = Scratch();
  const File = (name) => path.join(work, name);
  const hostileModel = File("hostile.m3");
  Run(options["hostile-tool"], [hostileModel]);
  ReportOf(options, work, hostileModel, "hostile");
  ReportOf(options, work, options.sample, "sample");
  const sample = fs.readFileSync(File("sample.html"));
  fs.writeFileSync(File("page.html"), `<!DOCTYPE html><html><body>${kHostileMarkup}<p>hello</p></body></html>`);
  // Markup pushed into the body of the first CHAR block's section.
  const inside = sample.indexOf("<span>'") + 7;
  fs.writeFileSync(File("pushed.html"), Buffer.concat([sample.subarray(0, inside), Buffer.from(kHostileMarkup),
                                                       sample.subarray(inside)]));
  const sectionStarts = [];
  for (let at = sample.indexOf("<div><a name='a_", 1); at >= 0; at = sample.indexOf("<div><a name='a_", at + 1)) sectionStarts.push(at);
  // Cut in the middle of the tenth block's section.
  const cut = sample.indexOf("<span>{", sectionStarts[10]) + 9;
  fs.writeFileSync(File("cut.html"), sample.subarray(0, cut));
  // The pushed markup, cut at the same place.
  const pushedCut = cut + kHostileMarkup.length;
  fs.writeFileSync(File("pushed-cut.html"), fs.readFileSync(File("pushed.html")).subarray(0, pushedCut));
  // Garbage in place of the heading of block 20.
  const garbled = Buffer.from(sample);
  garbled.fill(0x3f, sectionStarts[20], sectionStarts[20] + 12);
  fs.writeFileSync(File("garbled.html"), garbled);
  // Block 20's heading with a count that is not its row's.
  const countEnd = sample.indexOf("]</h3>", sectionStarts[20]);
  fs.writeFileSync(File("miscount.html"), Buffer.concat([sample.subarray(0, countEnd), Buffer.from("7"),
                                                         sample.subarray(countEnd)]));
  // Garbage in place of index row 5.
  const rowStart = sample.indexOf("<div><a name='i_5'");
  const badRow = Buffer.from(sample);
  badRow.fill(0x3f, rowStart + 20, rowStart + 30);
  fs.writeFileSync(File("bad-row.html"), badRow);
  // More after the report's end.
  fs.writeFileSync(File("trailing.html"), Buffer.concat([sample, Buffer.from("<p>more</p>\n")]));
  // The report with the first `from` after `after` made `to`.
  const Edited = (after, from, to) => {
    const at = sample.indexOf(from, after);
    if (at < 0) throw new Error(`no ${from} in the sample's report`);
    return Buffer.concat([sample.subarray(0, at), Buffer.from(to), sample.subarray(at + from.length)]);
  };
  // Index row 5 (#5 VEC2-0 [2] at 0xf0) broken in one place each: it ends
  // the table where it begins.
  const badRows = {
    "row-name": ["name='i_5'", "name='i_6'"], "row-number": ["<b>#5</b>", "<b>#6</b>"],
    "row-leading-zero": ["name='i_5'", "name='i_05'"], "row-shown-offset": ["'> 0xf0<", "'> 0xf1<"],
    "row-uppercase-offset": ["#a_f0'> 0xf0", "#a_F0'> 0xF0"], "row-no-version": ["VEC2-0 [", "VEC2- ["],
    "row-count-beyond-32-bits": ["VEC2-0 [2]", "VEC2-0 [4294967298]"], "row-tag-with-lt": ["VEC2-0", "VE<2-0"],
  };
  for (const [name, [from, to]] of Object.entries(badRows)) fs.writeFileSync(File(`${name}.html`), Edited(rowStart, from, to));
  fs.writeFileSync(File("rows-before.html"), sample.subarray(0, rowStart));
  // Block 20's heading (0x2b0 BNDS [3]) broken in one place each, or only
  // begun after block 19 and followed by garbage: it stops where that
  // section begins; cut inside the heading, it stops at its end.
  const s20 = sectionStarts[20];
  const badHeadings = {
    "heading-offset": ["a_2b0'></a><h3>0x2b0", "a_2b1'></a><h3>0x2b1"], "heading-tag": ["0x2b0 BNDS", "0x2b0 BNDT"],
    "heading-shown-offset": ["<h3>0x2b0", "<h3>0x2b1"], "heading-no-count": ["BNDS [3]", "BNDS []"],
  };
  for (const [name, [from, to]] of Object.entries(badHeadings)) fs.writeFileSync(File(`${name}.html`), Edited(s20, from, to));
  const Garbage = (text) => Buffer.concat([sample.subarray(0, s20), Buffer.from(`<div><a name='a_${text}`)]);
  fs.writeFileSync(File("long-garbage.html"), Garbage("?".repeat(100)));
  fs.writeFileSync(File("garbage-line.html"), Garbage("?????\n"));
  fs.writeFileSync(File("cut-heading.html"), sample.subarray(0, s20 + 20));
  // At the end: one byte more, or other markup in place of the table's close.
  fs.writeFileSync(File("line-break-after.html"), Buffer.concat([sample, Buffer.from("\n")]));
  fs.writeFileSync(File("no-close.html"), Buffer.concat([sample.subarray(0, sample.length - 7), Buffer.from("<p>x</p>\n")]));
  // A page that begins as a report does and then is none; a report whose
  // table's heading has no count.
  fs.writeFileSync(File("looks.html"), `<div><a name='a_10'>${kHostileMarkup}</a></div>\n`);
  fs.writeFileSync(File("no-count.html"), Buffer.concat([Buffer.from("<div><a name='a_c80'></a><h3>0xc80 MD33 []"),
                                                         sample.subarray(sample.indexOf("</h3>"))]));

  const faults = new Faults();
  await WithBrowser(kWhat, async (browser) => {
    const expectedRows = (await PlainTexts(browser, File("rows-before.html")))[-1];
    const expectedHostile = await PlainSections(browser, File("hostile.html"));
    const { tab, seen } = await OpenViewer(browser, options.page);
    const Message = () => tab.evaluate(() => document.getElementById("message").textContent);

    faults.Same(await Load(tab, File("hostile.html")), "ready", "hostile report: state");
    const hostile = await ViewerSections(tab);
    for (const key of Object.keys(expectedHostile.texts)) {
      faults.Same(hostile.texts[key], expectedHostile.texts[key], `hostile report: text of section ${key}`);
      faults.Same(hostile.shapes[key], expectedHostile.shapes[key], `hostile report: bold, headings, links and breaks of section ${key}`);
    }

    // What does not begin as a report is converted, as the tool converts
    // any file, with a note (neither begins with a model's header tag).
    for (const name of ["page.html", "hostile.m3"]) {
      faults.Same(await Load(tab, File(name)), "ready", `${name}: state`);
      faults.Same(await tab.evaluate(() => [document.getElementById("conversion").hidden,
                                            document.getElementById("conversion-note").hidden]),
                  [false, false], `${name}: converted, and the note on its header tag shown`);
    }

    // Refused, with nothing left of the report shown before.
    for (const name of ["looks.html", "no-count.html"]) {
      faults.Same(await Load(tab, File(name)), "refused", `${name}: state`);
      faults.Expect(/not a report/.test(await Message()), `${name}: message ${JSON.stringify(await Message())}`);
      faults.Same(await tab.evaluate(() => [document.querySelectorAll("#report [data-piece]").length,
                                           document.querySelectorAll("#toc .toc-row").length,
                                           document.getElementById("summary").textContent]),
                  [0, 0, ""], `${name}: what is left shown`);
    }

    // Elements are counted with the pushed markup's section in view.
    faults.Same(await Load(tab, File("pushed.html")), "ready", "pushed markup: state");
    const pushedKey = sectionStarts.findLastIndex((start) => start < inside);
    const pushedName = /^<div><a name='(a_[0-9a-f]+)'/.exec(sample.subarray(sectionStarts[pushedKey]).toString("latin1"))[1];
    await tab.evaluate((name) => (location.hash = `#${name}`), pushedName);
    await tab.waitForFunction((name) => document.documentElement.dataset.landed === name, pushedName);
    const made = await tab.evaluate((key) => [
      document.querySelectorAll(`#report [data-section='${key}'] [data-piece]`).length > 0,
      document.querySelectorAll("#report script, #report img, #report iframe, #report link, #report svg, " +
                                "#report [onerror], #report [href]:not([href^='#']), " +
                                "#report a[name]:not([name^='a_']):not([name^='i_'])").length,
    ], pushedKey);
    faults.Same(made, [true, 0], "pushed markup: drawn, and elements made of it");
    await ViewerTexts(tab);
    faults.Expect((await Message()).includes(`stopped making sense at byte ${inside}`),
                  `pushed markup: message ${JSON.stringify(await Message())}`);

    // Where the report stops, that is said, not the markup before it.
    faults.Same(await Load(tab, File("pushed-cut.html")), "ready", "pushed markup, cut: state");
    await ViewerTexts(tab);
    faults.Expect((await Message()).includes(`stopped making sense at byte ${pushedCut}`),
                  `pushed markup, cut: message ${JSON.stringify(await Message())}`);

    // Each with where it stops and the last block whose section is shown
    // as Chromium shows the file, -1 when only the table's is, up to a broken
    // row (its text then that of the rows before it).
    const damaged = [["cut.html", cut, 10], ["garbled.html", s20, 19], ["miscount.html", s20, 19],
                     ["bad-row.html", rowStart, -1], ["trailing.html", sample.length, 45],
                     ...Object.keys(badRows).map((name) => [`${name}.html`, rowStart, -1]),
                     ...Object.keys(badHeadings).map((name) => [`${name}.html`, s20, 19]),
                     ["long-garbage.html", s20, 19], ["garbage-line.html", s20, 19], ["cut-heading.html", s20 + 20, 19],
                     ["line-break-after.html", sample.length, 45], ["no-close.html", sample.length - 7, 45]];
    for (const [name, stop, whole] of damaged) {
      faults.Same(await Load(tab, File(name)), "ready", `${name}: state`);
      faults.Expect((await Message()).includes(`stopped making sense at byte ${stop}: `),
                    `${name}: message ${JSON.stringify(await Message())}`);
      const texts = await ViewerTexts(tab);
      const expected = whole < 0 ? { "-1": expectedRows } : await PlainTexts(browser, File(name));
      for (let key = -1; key <= whole; key++) faults.Same(texts[key], expected[key], `${name}: text of section ${key}`);
    }

    // The page's own policy, as the browser holds it (on a page of its own,
    // since its probes are refused loudly): script runs only by the hash of
    // the page's one script, style only by that of its one style, never from
    // a string; nothing is fetched, no image loads, no worker starts but
    // from a Blob and through the converter's or the model's policy, no
    // other policy is made.
    const probe = await OpenViewer(browser, options.page);
    const held = await probe.tab.evaluate(async () => {
      const refused = [];
      document.addEventListener("securitypolicyviolation", (event) => refused.push(event.effectiveDirective));
      const Try = (what) => {
        try {
          what();
          return "ran";
        } catch (error) {
          return error.name;
        }
      };
      const image = new Image();
      const settled = new Promise((resolve) => (image.onerror = image.onload = resolve));
      image.src = "http://127.0.0.1:9/probe.png";
      await settled;
      const fetched = await fetch("http://127.0.0.1:9/probe").then(() => "fetched", (error) => error.name);
      const style = document.createElement("style");
      style.textContent = "main { display: none; }";
      document.head.append(style);
      const script = new Blob(["postMessage(1)"], { type: "text/javascript" });
      const tried = {
        eval: Try(() => (0, eval)("1")),
        worker: Try(() => new Worker(URL.createObjectURL(script))),
        html: Try(() => (document.createElement("div").innerHTML = "<b>x</b>")),
        policy: Try(() => trustedTypes.createPolicy("other", { createScriptURL: (url) => url })),
      };
      // What passes the converter's policy is still held to the page's sources.
      const converter = trustedTypes.createPolicy("converter", { createScriptURL: (url) => url, createScript: (text) => text });
      tried.trustedEval = Try(() => (0, eval)(converter.createScript("1")));
      tried.dataWorker = Try(() => new Worker(converter.createScriptURL("data:text/javascript,postMessage(1)")));
      // Violations are reported as events in the order they happen: one more,
      // made last, is reported once all those before it have been.
      await new Promise((resolve) => {
        document.addEventListener("securitypolicyviolation", (event) => event.blockedURI.endsWith("/last") && resolve());
        new Image().src = "http://127.0.0.1:9/last";
      });
      const meta = document.querySelector("meta[http-equiv='Content-Security-Policy']");
      return { refused: [...new Set(refused)].sort(), fetched, tried, policy: meta?.content ?? "",
               styled: getComputedStyle(document.querySelector("main")).display,
               script: document.querySelector("script").textContent, style: document.querySelector("style").textContent };
    });
    await probe.tab.close();
    const Sources = (directive) => (new RegExp(`${directive} ([^;]*)`).exec(held.policy)?.[1] ?? "").trim().split(/\s+/);
    const Hash = (text) => `'sha256-${crypto.createHash("sha256").update(text, "utf8").digest("base64")}'`;
    faults.Same({ refused: held.refused, fetched: held.fetched, tried: held.tried, styled: held.styled,
                  defaultNone: held.policy.includes("default-src 'none'"),
                  scripts: Sources("script-src").filter((source) => source !== "'wasm-unsafe-eval'"), styles: Sources("style-src") },
                { refused: ["connect-src", "img-src", "require-trusted-types-for", "script-src", "style-src-elem",
                            "trusted-types", "worker-src"],
                  fetched: "TypeError", tried: { eval: "EvalError", worker: "TypeError", html: "TypeError", policy: "TypeError",
                           trustedEval: "EvalError", dataWorker: "ran" },
                  styled: "flex", defaultNone: true, scripts: [Hash(held.script)], styles: [Hash(held.style)] },
                "the page's policy");
    // Markup nested deeper than a browser's parser goes: each opens, the
    // tab lives, and every section's text is Chromium's.
    const Deep = (name, body) => {
      const file = File(`${name}.html`);
      fs.writeFileSync(file, HandReport(0x40, [{ tag: "DEEP", offset: 0x14, count: 1, body }, { tag: "NEXT", offset: 0x18, count: 1 }]));
      return file;
    };
    const nested = {
      "nested-divs": `${"<div>".repeat(3000)}x${"</div>".repeat(3000)}`,
      "nested-bold": `${"<b>".repeat(10000)}y${"</b>".repeat(10000)}`,
      "nested-spans": `${"<span>".repeat(200000)}z`,
    };
    for (const [name, body] of Object.entries(nested)) {
      const file = Deep(name, body);
      faults.Same(await Load(tab, file), "ready", `${name}: state`);
      const expected = await PlainTexts(browser, file);
      const texts = await ViewerTexts(tab);
      for (const key of Object.keys(expected)) {
        faults.Expect(texts[key] === expected[key], `${name}: text of section ${key}: ${texts[key]?.length} characters, ` +
                                                    `${expected[key].length} expected`);
      }
    }
    // Runs of 8 MB with no break, of text or of an attribute: the first
    // view of them shows a small part; an attribute that long is no tag
    // of the report's, and the stop line says where it begins.
    for (const [name, body] of Object.entries({ "long-run": "w".repeat(8 << 20), "long-attribute": `<a href='${"v".repeat(8 << 20)}'>u</a>` })) {
      const file = Deep(name, body);
      faults.Same(await Load(tab, file), "ready", `${name}: state`);
      // To the run's section, by way of the first row (the hash may stand there already).
      for (const place of ["i_0", "a_14"]) {
        await tab.evaluate((hash) => (location.hash = hash), `#${place}`);
        await tab.waitForFunction((want) => document.documentElement.dataset.landed === want, place);
      }
      const drawn = await tab.evaluate(() => document.querySelector("#report [data-section='0']").textContent);
      faults.Expect(drawn.startsWith(`0x14 DEEP [1]\n${body.slice(0, 1000)}`) && drawn.length < 200_000,
                    `${name}: ${drawn.length} characters drawn, beginning ${JSON.stringify(drawn.slice(0, 40))}`);
      const begins = fs.readFileSync(file, "latin1").indexOf(body);
      if (name === "long-attribute") {
        faults.Expect((await Message()).includes(`stopped making sense at byte ${begins}: markup that is not the report's`),
                      `${name}: message ${JSON.stringify(await Message())}`);
      }
    }

    faults.Same(await tab.evaluate(() => window.sentinel), undefined, "the sentinel");
    faults.Same(seen.dialogs, [], "dialogs");
    faults.Same(seen.errors, [], "errors on the page");
    // The page's own worker scripts come from its Blobs; nothing else is asked for.
    faults.Same(seen.requests.filter((url) => !url.startsWith("blob:null/")), [pathToFileURL(path.resolve(options.page)).href],
                "requests");
  });
  faults.Finish("viewer_untrusted");
}

Main().catch(Fail);
