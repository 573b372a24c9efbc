// The viewer's find lists the matches that the report's text holds, section
// by section (a tag, an offset, a label, a field line across its markup,
// characters of a windows-1252 report, the last bytes of a report cut
// short), none in markup or in a character reference, and opens a match
// deep inside a line of megabytes, highlighted in view, whole even where it
// straddles two pieces; Enter, Shift+Enter, F3 and Space move between the
// matches, each a history entry.
import fs from "node:fs";
import path from "node:path";
import { Arguments, BenchReport, ByteReport, Fail, Faults, HandReport, Load, OpenViewer, PlainTexts, ReportOf, Scratch,
         Settled, WithBrowser } from "./viewer_harness.mjs";

const kWhat = "the viewer's find was NOT checked in a browser";

function Occurrences(text, query) {
  let count = 0;
  for (let at = text.indexOf(query); at >= 0; at = text.indexOf(query, at + 1)) count++;
  return count;
}

// Runs a find, of the exact case unless told; resolves with its total, its head line, the sections of the
// listed matches with the block each names, and the text each shows as the match.
async function Search(tab, query, { exactCase = true } = {}) {
  await tab.setChecked("#find-case", exactCase);
  await tab.fill("#find", query);
  await tab.press("#find", "Enter");
  await tab.waitForFunction(() => document.getElementById("find-results").dataset.state === "done");
  return tab.evaluate(() => {
    const results = document.getElementById("find-results");
    const items = [...results.querySelectorAll("li")];
    return { total: Number(results.dataset.count), head: results.querySelector(".find-head")?.textContent ?? null,
             sections: items.map((item) => Number(item.dataset.section)),
             where: items.map((item) => item.querySelector(".find-where").textContent),
             marks: items.map((item) => item.querySelector("mark").textContent) };
  });
}

// What the list says of `total` matches, and where a match in section
// `key` is said to be.
function Head(total) {
  if (total === 0) return "No match";
  return `${total.toLocaleString("en")} match${total === 1 ? "" : "es"}${total > 500 ? ", the first 500 listed" : ""}`;
}

function Where(report, key) {
  if (key < 0) return "table";
  const row = new RegExp(`<a name='i_${key}'></a><b>#${key}</b> (.{4})-`).exec(fs.readFileSync(report, "latin1"));
  return `#${key} ${row[1]}`;
}

// A report written by hand in the tool's markup: two blocks of 300 field
// lines "N = v" around a CHAR block whose text holds "N = v" 300 times, and
// "AAAA": more matches than are listed, of both forms, in file order.
function Labels() {
  return HandReport(0x3000, [{ tag: "FLD_", offset: 0x40, count: 300, body: "<b>N = </b>v</br>".repeat(300) },
                             { tag: "CHAR", offset: 0x1000, count: 300, body: `<span>'${"N = v ".repeat(300)}AAAA'</span></br>` },
                             { tag: "FLD_", offset: 0x2000, count: 300, body: "<b>N = </b>v</br>".repeat(300) }]);
}

async function Main() {
  const options = Arguments(kWhat);
  const work = Scratch();
  const sample = ReportOf(options, work, options.sample, "sample");
  const big = BenchReport(options, work, "vec3", ["vec3", "16", "1"]);
  const faults = new Faults();
  await WithBrowser(kWhat, async (browser) => {
    const { tab, seen } = await OpenViewer(browser, options.page);
    // Queries of text, and of what stands only in markup or in a character
    // reference (which must find nothing there); on a windows-1252 report,
    // characters of its bytes 0x80-0x9f and ones it cannot hold. Each
    // listed match shows the query's text.
    const w1252 = path.join(work, "w1252.html");
    fs.writeFileSync(w1252, ByteReport({ bytes: [0x41], text: [0x80, 0x41, 0x8a, 0x9f, 0xe9, 0x26, 0x6c, 0x74, 0x3b, 0x9c, 0xff] }));
    const labels = path.join(work, "labels.html");
    fs.writeFileSync(labels, Labels());
    // A report cut short inside a label: a match may end at its last byte.
    const cut = path.join(work, "cut.html");
    const sampleBytes = fs.readFileSync(sample);
    fs.writeFileSync(cut, sampleBytes.subarray(0, sampleBytes.lastIndexOf("TimeLength") + 8));
    const cases = [
      [cut, ["TimeLeng", "g"]],
      [sample, ["SEQS", "0x350", "TimeLength", "Flags = 0", "Magic: MD33", "= 0", ": MD33", "#1 CHAR", "1 CHAR", "= {0 0", "{ffffffff", "&", "1, ", "no such text", "a_1", "i_1",
                "span", "div", "amp", "lt;", "<", ">", "&lt;"]],
      [w1252, ["\u20acA", "\u0160\u0178\u00e9<\u0153", "\u0153", "\u0080", "\u0100", "\u00ff"]],
      [labels, ["N = v", "N = ", " = ", "v N", "AA"]],
    ];
    for (const [report, queries] of cases) {
      const expected = await PlainTexts(browser, report);
      faults.Same(await Load(tab, report), "ready", `${path.basename(report)}: state`);
      for (const query of queries) {
        const sections = [];
        for (const [key, text] of Object.entries(expected).sort((a, b) => a[0] - b[0])) {
          for (let n = Occurrences(text, query); n > 0; n--) sections.push(Number(key));
        }
        faults.Same(await Search(tab, query),
                    { total: sections.length, head: Head(sections.length), sections: sections.slice(0, 500),
                      where: sections.slice(0, 500).map((key) => Where(report, key)),
                      marks: sections.slice(0, 500).map(() => query) }, `${path.basename(report)}: find "${query}"`);
      }
    }

    // Case is ignored unless asked for: a query in other case finds what
    // the exact one finds, in either case.
    faults.Same(await Load(tab, sample), "ready", "sample: state");
    const plainSample = Object.values(await PlainTexts(browser, sample)).join("\n");
    for (const query of ["timelength", "SEQS", "mOdL"]) {
      const expected = [...plainSample.matchAll(new RegExp(query, "gi"))].length;
      faults.Same((await Search(tab, query, { exactCase: false })).total, expected, `sample: find "${query}" in any case`);
    }
    faults.Same((await Search(tab, "timelength")).total, 0, "sample: find \"timelength\" of exact case");

    // A listed match reads with the lines around it, a line break shown as a
    // space (the labels report is the one open).
    faults.Same(await Load(tab, labels), "ready", "labels.html: state");
    await Search(tab, "N = v");
    const item = await tab.evaluate(() => document.querySelector("#find-results li:nth-child(2)").textContent);
    faults.Expect(item.includes("N = v N = v N = v"), `labels.html: a listed match reads ${JSON.stringify(item)}`);

    // A listed match: its block, the text before it, the match marked, the
    // text after it, on one line.
    faults.Same(await Load(tab, sample), "ready", "sample: state");
    await Search(tab, "Magic: MD33");
    faults.Same(await tab.evaluate(() => [...document.querySelectorAll("#find-results li")].map((item) =>
      [item.textContent, item.querySelector("mark").textContent])),
                [["#0 MD33 0x0 MD33 [1] Magic: MD33 Type: 1 Reference Table: ", "Magic: MD33"]], "sample: the match listed");

    // The element before the last of the one VEC3 line, some megabytes in.
    const text = fs.readFileSync(big, "latin1");
    const line = text.slice(text.lastIndexOf("<span>{"), text.lastIndexOf("}</span>"));
    const elements = line.slice(-4000).match(/\([^()]*\)/g);
    const query = `${elements[elements.length - 3]}, ${elements[elements.length - 2]}`;
    const plain = text.replace(/<[^>]*>/g, "");
    faults.Same(await Load(tab, big), "ready", "big: state");
    const found = await Search(tab, query);
    faults.Same(found.total, Occurrences(plain, query), `big: find "${query}"`);
    faults.Same(await tab.evaluate(() => document.querySelector("#find-results li mark").textContent), query,
                `big: the match marked in its list`);
    await tab.click("#find-results li");
    await tab.waitForFunction(() => document.documentElement.dataset.landed !== undefined);
    const shown = await tab.evaluate(() => {
      const range = [...(CSS.highlights.get("find") ?? [])][0];
      if (!range) return null;
      const report = document.getElementById("report").getBoundingClientRect();
      const box = range.getBoundingClientRect();
      return { text: range.toString(), inView: box.top >= report.top && box.bottom <= report.bottom,
               inReport: document.getElementById("report").contains(range.startContainer) };
    });
    faults.Same(shown, { text: query, inView: true, inReport: true }, "big: the match opened");
    // A match that straddles the edge of two pieces opens whole: the view is
    // scrolled to the top of the match's piece, so that the one before is
    // drawn too.
    const across = await tab.evaluate(async () => {
      const report = document.getElementById("report");
      const Pieces = () => [...report.querySelectorAll("[data-section] > [data-piece]")];
      const first = Pieces()[0];
      report.scrollTop += first.getBoundingClientRect().top - report.getBoundingClientRect().top - 100;
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      for (const piece of Pieces()) {
        const next = piece.nextElementSibling;
        if (next && Number(next.dataset.piece) === Number(piece.dataset.piece) + 1 &&
            piece.textContent.length > 20 && next.textContent.length > 20) {
          return piece.textContent.slice(-12) + next.textContent.slice(0, 12);
        }
      }
      return null;
    });
    faults.Expect(across !== null, "big: no two drawn pieces in a row");
    if (across !== null) {
      faults.Same((await Search(tab, across)).total, Occurrences(plain, across), `big: find "${across}"`);
      await tab.evaluate(() => CSS.highlights.delete("find"));
      // Chosen with the keyboard this time.
      await tab.focus("#find-results li");
      await tab.keyboard.press("Enter");
      faults.Same(await tab.evaluate(() => [...(CSS.highlights.get("find") ?? [])][0]?.toString()), across,
                  "big: the match across pieces opened");
    }
    // More matches than are listed: the first 500, in report order, and the
    // total.
    const many = "), (";
    const listed = await Search(tab, many);
    const manyTotal = Occurrences(plain, many);
    faults.Same({ total: listed.total, head: listed.head, items: listed.sections.length },
                { total: manyTotal, head: `${manyTotal.toLocaleString("en")} matches, the first 500 listed`, items: 500 },
                `big: find "${many}"`);
    // Moving between matches: Enter in the field again goes to the next
    // match, Shift+Enter to the previous, F3 and Shift+F3 the same; Space
    // on a listed match chooses it; the chosen one is marked in the list and
    // highlighted in the report; each choice is a history entry that Back
    // walks.
    faults.Same(await Load(tab, labels), "ready", "labels.html: state");
    await Search(tab, "AA");
    const Chosen = () => tab.evaluate(() => {
      const items = [...document.querySelectorAll("#find-results li")];
      const range = [...(CSS.highlights.get("find") ?? [])][0];
      const report = document.getElementById("report").getBoundingClientRect();
      const box = range?.getBoundingClientRect();
      return { chosen: items.findIndex((item) => item.classList.contains("chosen") && item.getAttribute("aria-current") === "true"),
               marked: items.filter((item) => item.classList.contains("chosen")).length,
               text: range?.toString() ?? null, inView: box ? box.top >= report.top && box.bottom <= report.bottom : false };
    });
    const AtMatch = async (index, what) => {
      await tab.waitForFunction((want) => document.querySelectorAll("#find-results li")[want]?.classList.contains("chosen"), index)
        .catch(() => {});
      await Settled(tab);
      faults.Same(await Chosen(), { chosen: index, marked: 1, text: "AA", inView: true }, what);
    };
    // "AAAA" holds "AA" three times over.
    await tab.focus("#find");
    for (const [key, index] of [["Enter", 0], ["Enter", 1], ["Enter", 2], ["Shift+Enter", 1], ["F3", 2], ["Shift+F3", 1]]) {
      await tab.keyboard.press(key);
      await AtMatch(index, `labels.html: ${key} to match ${index}`);
    }
    await tab.focus("#find-results li:nth-child(1)");
    await tab.keyboard.press(" ");
    await AtMatch(0, "labels.html: Space on the first listed match");
    for (const index of [1, 2, 1]) {
      await tab.goBack();
      await AtMatch(index, `labels.html: Back to match ${index}`);
    }

    // An empty query empties the list.
    faults.Same(await Search(tab, ""), { total: 0, head: null, sections: [], where: [], marks: [] }, "big: find nothing");
    faults.Same([...seen.errors], [], "errors on the page");
  });
  faults.Finish("viewer_find");
}

Main().catch(Fail);
