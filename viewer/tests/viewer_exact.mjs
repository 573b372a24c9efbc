// The viewer shows each section's text exactly as Chromium gives it for the
// report opened whole as a plain page, with the same bold, headings, links
// and line breaks: on the sample's report; on a bench model's, whose long
// lines and many fields are drawn in many pieces; on the reports of a model
// with an empty table and of one whose tag is NULs; on tables of hundreds
// of rows; and on reports holding raw bytes (NUL, CR, CR LF, bytes that are
// not UTF-8, or bytes that are) whose decoding the viewer must choose as
// Chromium does, also where a character is cut by the end of the bytes it
// looks at, or by the end of the file; numeric character references, blocks
// at eight-digit offsets, a report cut inside a tag; and the encoding chosen
// on texts that are UTF-8 but for one byte; and each code page of the
// encoding menu, with find following it.
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { Arguments, BenchReport, ByteReport, Fail, Faults, HandReport, Load, OpenViewer, PlainSections, ReportOf, Scratch,
         ViewerSections, WithBrowser } from "./viewer_harness.mjs";

const kWhat = "the viewer's text was NOT checked against Chromium's";

// A report of `count` entries of a tag no renderer knows: empty sections.
function ManyRows(count) {
  return HandReport(0x14, Array.from({ length: count }, (_, i) => ({ tag: "Z&amp;Z_", offset: 0x40 + 16 * i, count: i, version: i % 7 })));
}

const Ascii = (text) => [...Buffer.from(text, "latin1")];

// `count` of the byte sequences `parts`, in a fixed scrambled order.
function Scrambled(parts, count) {
  const bytes = [];
  for (let i = 0, state = 1; i < count; i++) {
    state = (state * 48271) % 2147483647;
    bytes.push(...parts[state % parts.length]);
  }
  return bytes;
}

const kByteCases = {
  // NUL, lone CR, CR LF, CR NUL LF (two breaks: CRs fold before NULs go),
  // and bytes that make no UTF-8: read as windows-1252.
  "raw-bytes": { bytes: [0x41, 0x00, 0x42, 0x0d, 0x43, 0x0d, 0x0a, 0x44, 0xff, 0xfe, 0x80, 0x81, 0x9f],
                 text: [0x61, 0xc3, 0xa9, 0xc3, 0x0d, 0x0a, 0x62, 0x0d, 0x00, 0x0a, 0x63, 0x0d, 0x0d, 0x00, 0x0a, 0x00, 0x64] },
  // A text of about 300 KiB, drawn in pieces cut inside it: references,
  // CR LF pairs and lone CRs must come out whole on either side of a cut. Its
  // parts come in a scrambled order, so that cuts fall at every place in them.
  "long-text": { bytes: [0x30], text: Scrambled([[0x61], [0x26, 0x61, 0x6d, 0x70, 0x3b], [0x0d, 0x0a], [0x0d], [0xe9],
                                                 [0x0d, 0x0a], [0x62, 0x3b], [0x26, 0x6c, 0x74, 0x3b]], 120_000) },
  // The same in UTF-8: no cut may fall inside a character's bytes.
  "long-utf-8-text": { bytes: [0x30],
                       text: Scrambled([[0x61], [0xc3, 0xa9], [0xe2, 0x82, 0xac], [0x26, 0x6c, 0x74, 0x3b], [0x0d, 0x0a],
                                        [0xf0, 0x9f, 0x99, 0x82]], 40_000) },
  // Spans back to back in a block's line (the CHAR span closed first and
  // opened again last), short, in a scrambled order, with no ", " to cut
  // after: cuts fall next to their tags and inside their last references.
  "spans": { bytes: [0x30], text: [...Ascii("</span>"), ...Scrambled(["<span>q</span>", "<span>qqqqqqq</span>",
                                                                      "<span>q&amp;</span>", "<span>&lt;</span>",
                                                                      "<span>qq\r\n</span>", "</br>"].map(Ascii), 20_000),
                                   ...Ascii("<span>")] },
  // UTF-8 that comes only after the first 256 KiB: windows-1252 all the same.
  "late-utf-8": { bytes: Array(90_000).fill(0x61), text: [0xc3, 0xa9, 0xe2, 0x82, 0xac] },
  // Text in well-formed UTF-8: read as UTF-8, NUL and CR still dropped and folded.
  "utf-8": { bytes: [0x41, 0x00, 0x0d, 0x0d, 0x0a, 0x42],
             text: [0xc3, 0xa9, 0xe2, 0x82, 0xac, 0x0d, 0x0a, 0x0d, 0xf0, 0x9f, 0x99, 0x82, 0x26, 0x61, 0x6d, 0x70, 0x3b] },
};

// Reports written by hand that the tool does not write but a browser reads
// in its own way: numeric character references; blocks at offsets of eight
// hexadecimal digits; a report cut inside a tag, and one cut inside a UTF-8
// character at the very end of the file (which makes it windows-1252).
function HandCases() {
  const references = "<span>'&#60;&#x41;&#X42;&#0;&#128;&#x9f;&#xd800;&#1114112;&#00065;&#x1F642;&#9999999999;'</span></br>";
  const field = "<b>Name = </b>x</br><b>Link = </b><a href='#a_40'> 0x40</a></br>";
  const withField = HandReport(0x14, [{ tag: "FLD_", offset: 0x40, count: 1, body: field.repeat(20) }]);
  const utf8 = ByteReport({ bytes: [0x41], text: [0xc3, 0xa9, 0x41, 0xc3, 0xa9] });
  const lastCharacter = utf8.lastIndexOf(Buffer.from([0xc3, 0xa9]));
  return {
    "numeric-references": Buffer.from(HandReport(0x14, [{ tag: "CHAR", offset: 0x40, count: 9, body: references }]), "latin1"),
    "eight-hex-digits": Buffer.from(HandReport(0xfffffff0, [{ tag: "CHAR", offset: 0x10000000, count: 1, body: "<span>'a'</span></br>" },
                                                             { tag: "U8__", offset: 0xffffffff, count: 1, body: "<span>{1, }</span></br>" }]), "latin1"),
    "cut-inside-a-tag": Buffer.from(withField.slice(0, withField.lastIndexOf("<a href='#a_40'>") + 6), "latin1"),
    "cut-inside-a-tag-name": Buffer.from(withField.slice(0, withField.lastIndexOf("</br>") + 3), "latin1"),
    "utf-8-cut-by-the-file-end": Buffer.concat([utf8.subarray(0, lastCharacter + 1)]),
  };
}

// Chromium guesses the encoding from the first 256 KiB: a UTF-8 character
// cut by the end of those bytes counts neither way. Reports of about 300 KiB
// whose text holds, after ASCII, `sequence` at byte `at` and, when `early`,
// an "\u00e9" near the start.
const kWindow = 256 * 1024;
function EdgeReport({ at, sequence, early = false }) {
  const length = 300_000;
  const Text = (bytes) => ByteReport({ bytes: [0x30], text: bytes });
  const start = Text(Array(length).fill(0x61)).lastIndexOf("<span>'") + 7;
  const text = Array(length).fill(0x61);
  text.splice(at - start, sequence.length, ...sequence);
  if (early) text.splice(100, 2, 0xc3, 0xa9);
  return Text(text);
}
const kEdgeCases = {
  "utf-8-cut-by-the-window": { at: kWindow - 1, sequence: [0xc3, 0xa9] },
  "utf-8-ends-the-window": { at: kWindow - 2, sequence: [0xc3, 0xa9] },
  "utf-8-after-the-window": { at: kWindow, sequence: [0xc3, 0xa9] },
  "4-bytes-cut-by-the-window": { at: kWindow - 3, sequence: [0xf0, 0x9f, 0x99, 0x82] },
  "utf-8-cut-by-the-window-after-utf-8": { at: kWindow - 1, sequence: [0xe2, 0x82, 0xac], early: true },
  "not-utf-8-after-the-window": { at: kWindow, sequence: [0xff], early: true },
};

// Texts whose bytes decide the encoding on their own, against the rule as
// the platform's strict UTF-8 decoder states it: UTF-8 when the bytes are
// well-formed and hold a character beyond ASCII. (Chromium's own guess is
// statistical and takes some ill-formed bytes for UTF-8 too.)
const kSniffCases = [
  [0xc2, 0x80], [0xc1, 0xbf], [0xc0, 0x80], [0xdf, 0xbf], [0xe0, 0xa0, 0x80], [0xe0, 0x9f, 0xbf], [0xed, 0x9f, 0xbf],
  [0xed, 0xa0, 0x80], [0xef, 0xbf, 0xbf], [0xf0, 0x90, 0x80, 0x80], [0xf0, 0x8f, 0xbf, 0xbf], [0xf4, 0x8f, 0xbf, 0xbf],
  [0xf4, 0x90, 0x80, 0x80], [0xf5, 0x80, 0x80, 0x80], [0xc3, 0xa9, 0x80], [0x80, 0xc3, 0xa9], [0xc3, 0xa9, 0xc3, 0xc0],
  [0xc3, 0xa9, 0xe2, 0x82, 0xac, 0x41], [0xc3, 0xa9, 0xe2, 0x82, 0x41],
];
function Strict(bytes) {
  try {
    new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    return "windows-1252";
  }
  return bytes.some((byte) => byte >= 0x80) ? "utf-8" : "windows-1252";
}

// The encoding the viewer says it used, and the one Chromium chose.
const Used = (tab) => tab.evaluate(() => document.getElementById("summary").textContent.replace(/.*, /, ""));
async function Chosen(browser, report) {
  const tab = await browser.newPage();
  await tab.goto(pathToFileURL(report).href);
  const encoding = await tab.evaluate(() => document.characterSet.toLowerCase());
  await tab.close();
  return encoding;
}

async function Main() {
  const options = Arguments(kWhat);
  const work = Scratch();
  const reports = { sample: ReportOf(options, work, options.sample, "sample"),
                    mixed: BenchReport(options, work, "mixed", ["mixed", "1", "3"]) };
  // A model whose table is empty, and one whose header's tag is four NULs.
  const sample = fs.readFileSync(options.sample);
  const noEntries = Buffer.from(sample);
  noEntries.writeUInt32LE(0, 8);
  const noMagic = Buffer.from(sample);
  noMagic.fill(0, 0, 4);
  for (const [name, model] of [["no-entries", noEntries], ["no-magic", noMagic]]) {
    fs.writeFileSync(path.join(work, `${name}.m3`), model);
    reports[name] = ReportOf(options, work, path.join(work, `${name}.m3`), name);
  }
  reports["many-rows"] = path.join(work, "many-rows.html");
  fs.writeFileSync(reports["many-rows"], ManyRows(700));
  reports["rows-filling-pieces"] = path.join(work, "rows-filling-pieces.html");
  fs.writeFileSync(reports["rows-filling-pieces"], ManyRows(512));
  for (const [name, bytes] of Object.entries(HandCases())) {
    reports[name] = path.join(work, `${name}.html`);
    fs.writeFileSync(reports[name], bytes);
  }
  for (const [name, data] of Object.entries(kByteCases)) {
    reports[name] = path.join(work, `${name}.html`);
    fs.writeFileSync(reports[name], ByteReport(data));
  }
  for (const [name, edge] of Object.entries(kEdgeCases)) {
    reports[name] = path.join(work, `${name}.html`);
    fs.writeFileSync(reports[name], EdgeReport(edge));
  }
  const faults = new Faults();
  await WithBrowser(kWhat, async (browser) => {
    const { tab, seen } = await OpenViewer(browser, options.page, { width: 1280, height: 2400 });
    for (const [name, report] of Object.entries(reports)) {
      const expected = await PlainSections(browser, report);
      faults.Same(await Load(tab, report), "ready", `${name}: state`);
      faults.Same(await tab.evaluate(() => document.getElementById("progress").value), 1, `${name}: progress at the end`);
      faults.Same(await Used(tab), await Chosen(browser, report), `${name}: encoding`);
      const shown = await ViewerSections(tab);
      faults.Same(Object.keys(shown.texts), Object.keys(expected.texts), `${name}: sections shown`);
      for (const key of Object.keys(expected.texts)) {
        faults.Same(shown.texts[key], expected.texts[key], `${name}: text of section ${key}`);
        faults.Same(shown.shapes[key], expected.shapes[key], `${name}: bold, headings, links and breaks of section ${key}`);
      }
    }
    for (const text of kSniffCases) {
      const report = path.join(work, "sniff.html");
      fs.writeFileSync(report, ByteReport({ bytes: [0x41], text }));
      faults.Same(await Load(tab, report), "ready", `text ${text}: state`);
      faults.Same(await Used(tab), Strict(fs.readFileSync(report)), `text ${text}: encoding`);
    }
    // The encoding menu: each code page chosen shows every section as
    // Chromium shows the report declared in it, and find follows it.
    const legacy = path.join(work, "legacy.html");
    const text = Array.from({ length: 128 }, (_, i) => 0x80 + i).filter((byte) => byte !== 0x98 && byte !== 0xff);
    fs.writeFileSync(legacy, ByteReport({ bytes: [0x41], text: [...text, 0xc6, 0xe9] }));
    faults.Same(await Load(tab, legacy), "ready", "legacy: state");
    const encodings = await tab.evaluate(() => [...document.querySelectorAll("#encoding option")].map((option) => option.value));
    for (const encoding of encodings.filter((value) => value !== "guess")) {
      const declared = path.join(work, `declared-${encoding}.html`);
      fs.writeFileSync(declared, Buffer.concat([Buffer.from(`<meta charset="${encoding}">`), fs.readFileSync(legacy)]));
      const expected = await PlainSections(browser, declared);
      await tab.evaluate(() => delete document.documentElement.dataset.state);
      await tab.selectOption("#encoding", encoding);
      await tab.waitForFunction(() => document.documentElement.dataset.state === "ready" && document.documentElement.dataset.indexed === "done");
      faults.Same(await Used(tab), encoding, `legacy in ${encoding}: encoding said`);
      const shown = await ViewerSections(tab);
      for (const key of Object.keys(expected.texts)) faults.Same(shown.texts[key], expected.texts[key], `legacy in ${encoding}: text of section ${key}`);
      // A character of the text as this code page reads it, found as often
      // as it stands there (not U+FFFD, which stands for bytes that spell
      // nothing; read as UTF-8 this text holds only those).
      const characters = [...expected.texts[1]].filter((character) => character.codePointAt(0) > 0x7f && character !== "\ufffd");
      if (characters.length === 0) continue;
      const query = characters[Math.floor(characters.length / 2)];
      await tab.setChecked("#find-case", true);
      await tab.fill("#find", query);
      await tab.press("#find", "Enter");
      await tab.waitForFunction(() => document.getElementById("find-results").dataset.state === "done");
      const count = Object.values(expected.texts).join("").split(query).length - 1;
      faults.Same(await tab.evaluate(() => Number(document.getElementById("find-results").dataset.count)), count,
                  `legacy in ${encoding}: find "${query}"`);
    }
    await tab.selectOption("#encoding", "guess");

    faults.Same(seen.errors, [], "errors on the page");
  });
  faults.Finish("viewer_exact");
}

Main().catch(Fail);
