// Models given to the viewer page, converted there, against the native tool:
// the report saved from the page must be the tool's byte for byte, the
// lines shown above it those the tool writes to its error stream, and the
// report marked complete exactly where the tool exits with 0, the progress
// bar full at the end. Beside the tool's own test models (its empty report
// among them, shown as the empty report it is): the sample with the other
// header tag and with a damaged one (converted, with a note), a model whose
// report outgrows the room first reserved for it, one that the page reads
// in several parts, and one whose report passes what the page keeps in
// memory (the conversion waits for a place to save it, then writes it there
// as it goes; a dialog closed without a choice, and a file that cannot be
// written, are said). Models are chosen with the file chooser, and one is dropped
// on the page; the page says what it converted, and its bar rises as the
// conversion goes. A file opened while a model is converted stops that
// conversion; a report opened after a model hides what was shown of the
// model. Nothing may be loaded but the page itself and the worker's script
// from its own Blob.
//
// The save dialog cannot be driven headless: the page is served, and the
// dialog stood in for, as served_page.mjs tells. Where the page has no such
// dialog, a small report is saved as a download.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { MakeTestModels } from "../../tests/wasm/test_models.mjs";
import { Skip } from "./chromium.mjs";
import { ReadTable } from "./model_table.mjs";
import { NativeHash, OpenServed, SavedHash, ServePage } from "./served_page.mjs";
import { Arguments, Drop, Fail, Faults, Load, ReportOf, Run, Scratch, WithBrowser } from "./viewer_harness.mjs";

const kWhat = "models were NOT converted in the page";
// What the page keeps of a report in memory at most (viewer/src/convert/protocol.ts).
const kHeldBytes = 192 << 20;
// What the page shows of the conversion.
const Shown = (tab) =>
  tab.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    return {
      lines: $("conversion-lines").textContent,
      linesShown: !$("conversion-lines").hidden,
      complete: $("conversion").dataset.complete === "true",
      progress: $("progress").value,
      said: $("conversion-said").textContent,
      note: $("conversion-note").hidden ? null : $("conversion-note").textContent,
      message: $("message").hidden ? "" : $("message").textContent,
    };
  });

// Saves the converted report with the button, once the conversion is done;
// resolves with what the page says of the save.
async function SaveReport(tab) {
  await tab.waitForFunction(() => document.getElementById("conversion").dataset.state === "done");
  await tab.click("#save-report");
  await tab.waitForFunction(() => /^(Saved|Not saved)/.test(document.getElementById("save-said").textContent));
  return tab.evaluate(() => document.getElementById("save-said").textContent);
}

// The model with its header's tag "MD33" made "MD34" (stored last character
// first), and the other way round.
function OtherTag(bytes) {
  const model = Buffer.from(bytes);
  model[0] = model[0] === 0x33 ? 0x34 : 0x33;
  return model;
}

// The model with every entry after the header's made a copy of the entry
// with the most elements: its report is many times the model's size, more
// than the page reserves for it at first.
function AllLargest(bytes) {
  const model = Buffer.from(bytes);
  const { entries } = ReadTable(model);
  let largest = entries[1];
  for (const entry of entries.slice(2)) {
    if (entry.count > largest.count) largest = entry;
  }
  const copy = Buffer.from(model.subarray(largest.at, largest.at + 16));
  for (const entry of entries.slice(1)) copy.copy(model, entry.at);
  return model;
}

// The model spread over exactly 12 MiB, three of the parts that the page
// reads it in, with its table moved to the very end: the run reads up to
// the end of the last part, and across the edges of the others.
function InThreeParts(bytes) {
  const model = Buffer.alloc(12 << 20);
  bytes.copy(model);
  const { tableOffset, entries } = ReadTable(bytes);
  const table = bytes.subarray(tableOffset, tableOffset + 16 * entries.length);
  table.copy(model, model.length - table.length);
  model.writeUInt32LE(model.length - table.length, 4);
  return model;
}

// Watches the progress bar; `Seen()` then gives the values it took.
async function WatchProgress(tab) {
  await tab.evaluate(() => {
    const bar = document.getElementById("progress");
    window.progressSeen = [];
    new MutationObserver(() => window.progressSeen.push(bar.value)).observe(bar, { attributes: true });
  });
  return () => tab.evaluate(() => window.progressSeen);
}

// The model with its header's tag made one of no model ("MD3X").
function DamagedTag(bytes) {
  const model = Buffer.from(bytes);
  model[0] = 0x58;
  return model;
}

// The sample with its U8__ block claiming 68,000,000 bytes (its missing
// bytes shown as zeros): a report of 204 MB, just past what the page keeps.
function PastTheBound(bytes) {
  const model = Buffer.from(bytes);
  model.writeUInt32LE(68_000_000, ReadTable(model).entries.find((entry) => entry.tag === "U8__").at + 8);
  return model;
}

async function Main() {
  const options = Arguments(kWhat);
  if (!fs.existsSync(path.join(path.dirname(options.page), "quorbel.wasm"))) {
    Skip(kWhat, "the page was built without the converter (make wasm, then make viewer)");
  }
  const work = Scratch();
  const faults = new Faults();
  const server = await ServePage(options.page);
  await WithBrowser(kWhat, async (browser) => {
    const { tab, seen } = await OpenServed(browser, server.url, { picker: true });
    const models = MakeTestModels(options.sample, options["bench-tool"], work);
    const large = path.join(work, "large.m3");
    Run(options["bench-tool"], ["mixed", "9", "5", large]);
    models.push({ name: "the sample with the other header tag", bytes: OtherTag(models[0].bytes) },
                { name: "the sample with a damaged header tag", bytes: DamagedTag(models[0].bytes), damaged: true },
                { name: "every block the largest one", bytes: AllLargest(models[1].bytes) },
                { name: "a model read in three parts", bytes: InThreeParts(fs.readFileSync(large)), rising: true });
    let took = 0;
    for (const [index, model] of models.entries()) {
      const file = path.join(work, `model-${index}.m3`);
      fs.writeFileSync(file, model.bytes);
      const expected = path.join(work, "native.html");
      const native = spawnSync(options.quorbel, [file, expected], { encoding: "latin1" });
      const name = index === 0 ? "model-0.M3" : path.basename(file);
      const Seen = await WatchProgress(tab);
      const started = Date.now();
      // Dropped with its extension in capitals, which is kept out of the saved name all the same.
      const state = index === 0 ? await Drop(tab, name, fs.readFileSync(file)) : await Load(tab, file);
      took = Math.max(took, Date.now() - started);
      // The tool's empty report (an oversized table) is shown as it is.
      faults.Same(state, "ready", `${model.name}: state`);
      const saved = await SaveReport(tab);
      faults.Same(saved, "Saved as saved.html.", `${model.name}: what the page says of the save`);
      faults.Same(await SavedHash(tab), await NativeHash(expected), `${model.name}: the saved report against the tool's`);
      faults.Same(await tab.evaluate(() => window.suggestedName), `model-${index}.html`, `${model.name}: saved name`);
      const shown = await Shown(tab);
      faults.Same(shown.lines, native.stderr, `${model.name}: lines`);
      faults.Same(shown.linesShown, native.stderr !== "", `${model.name}: lines shown`);
      faults.Same(shown.complete, native.status === 0, `${model.name}: complete`);
      faults.Same(shown.progress, 1, `${model.name}: progress at the end`);
      const report = fs.statSync(expected).size;
      if (report === 0) faults.Same(shown.message, "", `${model.name}: the page's message on the empty report`);
      faults.Same(shown.said, `${name} converted in this page: ` +
                              `${report.toLocaleString("en")} bytes of report${native.status === 0 ? "." : ", which stops early."}`,
                  `${model.name}: what the page says of it`);
      faults.Same(shown.note, model.damaged ? `${name} does not begin with a model's header tag (MD33 or MD34): ` +
                                              "it is converted as the tool converts any file." : null,
                  `${model.name}: the note on its header tag`);
      if (model.rising) {
        const seen = await Seen();
        faults.Expect(seen.some((value) => value > 0 && value < 1) && seen.every((value, i) => i === 0 || value >= seen[i - 1]),
                      `${model.name}: the bar went ${seen.join(", ")}`);
      }
    }
    // A report past what the page keeps in memory: the conversion waits,
    // with the button, until the reader chooses where to save it (a dialog
    // closed without a choice leaves it waiting); the page then writes it
    // there as it goes, and shows the saved file. A file that cannot be
    // written stops the conversion, and the page says why.
    const pastTheBound = path.join(work, "past-the-bound.m3");
    fs.writeFileSync(pastTheBound, PastTheBound(models[0].bytes));
    const SaveSaid = () => tab.evaluate(() => document.getElementById("save-said").textContent);
    const Paused = async (what) => {
      await tab.setInputFiles("#open", pastTheBound);
      // The panel of the conversion before is hidden as soon as the file is chosen.
      await tab.waitForFunction(() => {
        const panel = document.getElementById("conversion");
        return !panel.hidden && ["paused", "done"].includes(panel.dataset.state);
      }, null, { timeout: 120_000 });
      faults.Same(await tab.evaluate(() => [document.getElementById("conversion").dataset.state,
                                            document.getElementById("save-report").disabled]),
                  ["paused", false], `${what}: the conversion waits, with the button`);
    };
    // What the page says of the save, once it says something new.
    const SaveWith = async (answer) => {
      const before = await SaveSaid();
      await tab.evaluate((answer) => (window.nextAnswer = answer), answer);
      await tab.click("#save-report");
      await tab.waitForFunction((before) => {
        const said = document.getElementById("save-said").textContent;
        return said !== before && /^(Saved|Not saved)/.test(said);
      }, before, { timeout: 120_000 });
      return SaveSaid();
    };
    {
      await Paused("a file that cannot be written");
      faults.Same(await SaveWith("full"), "Not saved: full.html could not be written: the disk or the quota is full. " +
                                          "The conversion stops there.", "a file that cannot be written: what the page says");
      await tab.waitForFunction(() => document.getElementById("conversion").dataset.state === "done");
      faults.Same((await Shown(tab)).complete, false, "a file that cannot be written: complete");
    }
    {
      const expected = ReportOf(options, work, pastTheBound, "past-the-bound");
      const size = fs.statSync(expected).size;
      faults.Expect(size > kHeldBytes && size < kHeldBytes + (32 << 20), `past the bound: a report of ${size} bytes`);
      await Paused("past the bound");
      faults.Same(await SaveSaid(), "The report passes 192 MiB, more than this page keeps in memory: " +
                                    "the conversion waits for a place to save it.", "past the bound: what the page says while it waits");
      faults.Same(await SaveWith("refused"), "Not saved: no file was chosen.", "past the bound, the dialog closed: what the page says");
      faults.Same(await tab.evaluate(() => [document.getElementById("conversion").dataset.state,
                                            document.getElementById("save-report").disabled]),
                  ["paused", false], "past the bound, the dialog closed: the conversion still waits, with the button");
      faults.Same(await SaveWith(undefined), "Saved as saved.html.", "past the bound: what the page says of the save");
      await tab.waitForFunction(() => ["ready", "refused"].includes(document.documentElement.dataset.state), null,
                                { timeout: 120_000 });
      faults.Same(await tab.evaluate(() => document.documentElement.dataset.state), "ready", "past the bound: state");
      faults.Same(await SavedHash(tab), await NativeHash(expected), "past the bound: the saved report against the tool's");
      faults.Same(await tab.evaluate(() => document.getElementById("save-report").hidden), true,
                  "past the bound: the button, once the report is only in its file");
      fs.rmSync(expected);
    }
    // A report opened after a model: the model's panel goes. What a file is
    // goes by its bytes, not its name.
    const saved = path.join(work, "saved.html");
    fs.copyFileSync(path.join(work, "native.html"), saved);
    fs.copyFileSync(saved, path.join(work, "report.m3"));
    fs.copyFileSync(path.join(work, "model-0.m3"), path.join(work, "model.html"));
    for (const [name, converted] of [["saved.html", false], ["report.m3", false], ["model.html", true]]) {
      faults.Same(await Load(tab, path.join(work, name)), "ready", `${name}: state`);
      faults.Same(await tab.evaluate(() => [document.getElementById("conversion").hidden,
                                            document.getElementById("summary").textContent.split(":")[0]]),
                  [!converted, name], `${name}: converted, and the name shown`);
    }
    // A report opened while a model is converted: the conversion stops, and
    // nothing of it comes, even after the time it would take.
    await tab.setInputFiles("#open", path.join(work, `model-${models.length - 1}.m3`));
    await tab.waitForFunction(() => document.getElementById("progress").value > 0);
    faults.Same(await Load(tab, saved), "ready", "a report opened during a conversion: state");
    await tab.waitForTimeout(2 * took + 500);
    faults.Same(await tab.evaluate(() => [document.getElementById("conversion").hidden,
                                          document.getElementById("summary").textContent.startsWith("saved.html:")]),
                [true, true], "a report opened during a conversion: what is shown after the time the conversion takes");
    // Two files opened one after the other, before the first is shown: the
    // second is what stays, however long the first takes. The first is a
    // model, both dropped at once, or a large report, being read.
    const small = ReportOf(options, work, options.sample, "small");
    const DropAtOnce = (files) => tab.evaluate((files) => {
      for (const [name, base64] of files) {
        const transfer = new DataTransfer();
        transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
        document.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
      }
    }, files.map((file) => [path.basename(file), fs.readFileSync(file).toString("base64")]));
    for (const first of ["model-0.m3", "native.html"]) {
      if (first.endsWith(".m3")) {
        await DropAtOnce([path.join(work, first), small]);
      } else {
        await tab.setInputFiles("#open", path.join(work, first));
        await DropAtOnce([small]);
      }
      await tab.waitForFunction(() => document.documentElement.dataset.state === "ready");
      await tab.waitForTimeout(2 * took + 500);
      faults.Same(await tab.evaluate(() => [document.documentElement.dataset.state,
                                            document.getElementById("conversion").hidden,
                                            document.getElementById("summary").textContent.split(":")[0]]),
                  ["ready", true, "small.html"], `${first}, then a report opened before it is shown: what stays`);
    }
    faults.Same(seen.requests.filter((url) => !url.startsWith("blob:")), [server.url], "what the page loaded");
    faults.Same(seen.errors, [], "errors on the page");
    // Where the page has no save dialog, a small report is saved as a download.
    {
      const { tab: plain, seen: plainSeen } = await OpenServed(browser, server.url, { picker: false });
      faults.Same(await Load(plain, path.join(work, "model-0.m3")), "ready", "no save dialog: state");
      await plain.waitForFunction(() => document.getElementById("conversion").dataset.state === "done");
      const [download] = await Promise.all([plain.waitForEvent("download"), plain.click("#save-report")]);
      const downloaded = path.join(work, "downloaded.html");
      await download.saveAs(downloaded);
      faults.Expect(fs.readFileSync(downloaded).equals(fs.readFileSync(ReportOf(options, work, path.join(work, "model-0.m3"), "native"))),
                    "no save dialog: the downloaded report differs from the tool's");
      faults.Same(download.suggestedFilename(), "model-0.html", "no save dialog: the name of the download");
      faults.Same(plainSeen.errors, [], "no save dialog: errors on the page");
    }
  });
  server.close();
  faults.Finish("viewer_models");
}

Main().catch(Fail);
