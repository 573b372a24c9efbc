// Models given to the viewer page, converted there, against the native tool:
// the report saved from the page must be the tool's byte for byte, the
// lines shown above it those the tool writes to its error stream, and the
// report marked complete exactly where the tool exits with 0, the progress
// bar full at the end. Beside the tool's own test models: the sample with the
// other header tag, a model whose report outgrows the room first reserved
// for it, and one that the page reads in several parts. Models are chosen
// with the file chooser, and one is dropped on the page; the page says what
// it converted, and its bar rises as the conversion goes. A file opened
// while a model is converted stops that conversion; a report opened after a
// model hides what was shown of the model. Nothing may be loaded but the
// page itself and the worker's script from its own Blob.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { MakeTestModels } from "../../tests/wasm/test_models.mjs";
import { Skip } from "./chromium.mjs";
import { ReadTable } from "./model_table.mjs";
import { Arguments, Drop, Fail, Faults, Load, OpenViewer, ReportOf, Run, Scratch, WithBrowser } from "./viewer_harness.mjs";

const kWhat = "models were NOT converted in the page";

// What the page shows of the conversion, and the report it saves.
async function Converted(tab, saveAs) {
  const [download] = await Promise.all([tab.waitForEvent("download"), tab.click("#save-report")]);
  await download.saveAs(saveAs);
  return {
    name: download.suggestedFilename(),
    report: fs.readFileSync(saveAs),
    lines: await tab.evaluate(() => document.getElementById("conversion-lines").textContent),
    complete: await tab.evaluate(() => document.getElementById("conversion").dataset.complete === "true"),
    progress: await tab.evaluate(() => document.getElementById("progress").value),
    said: await tab.evaluate(() => document.getElementById("conversion-said").textContent),
    linesShown: await tab.evaluate(() => !document.getElementById("conversion-lines").hidden),
  };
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

async function Main() {
  const options = Arguments(kWhat);
  if (!fs.existsSync(path.join(path.dirname(options.page), "quorbel.wasm"))) {
    Skip(kWhat, "the page was built without the converter (make wasm, then make viewer)");
  }
  const work = Scratch();
  const faults = new Faults();
  await WithBrowser(kWhat, async (browser) => {
    const { tab, seen } = await OpenViewer(browser, options.page);
    const models = MakeTestModels(options.sample, options["bench-tool"], work);
    const large = path.join(work, "large.m3");
    Run(options["bench-tool"], ["mixed", "9", "5", large]);
    models.push({ name: "the sample with the other header tag", bytes: OtherTag(models[0].bytes) },
                { name: "every block the largest one", bytes: AllLargest(models[1].bytes) },
                { name: "a model read in three parts", bytes: InThreeParts(fs.readFileSync(large)), rising: true });
    let took = 0;
    for (const [index, model] of models.entries()) {
      const file = path.join(work, `model-${index}.m3`);
      fs.writeFileSync(file, model.bytes);
      const expected = path.join(work, "native.html");
      const native = spawnSync(options.quorbel, [file, expected], { encoding: "latin1" });
      const Seen = await WatchProgress(tab);
      const started = Date.now();
      // Dropped with its extension in capitals, which is kept out of the saved name all the same.
      const state = index === 0 ? await Drop(tab, "model-0.M3", fs.readFileSync(file)) : await Load(tab, file);
      took = Math.max(took, Date.now() - started);
      // An empty report is not shown; the page says so, with the lines above.
      const empty = fs.statSync(expected).size === 0;
      faults.Same(state, empty ? "refused" : "ready", `${model.name}: state`);
      if (empty) {
        const said = await tab.evaluate(() => document.getElementById("message").textContent);
        faults.Same(said, `model-${index}.m3: its report is empty.`, `${model.name}: message`);
      }
      const shown = await Converted(tab, path.join(work, "saved.html"));
      faults.Expect(shown.report.equals(fs.readFileSync(expected)),
                    `${model.name}: saved report of ${shown.report.length} bytes differs from the tool's`);
      faults.Same(shown.lines, native.stderr, `${model.name}: lines`);
      faults.Same(shown.complete, native.status === 0, `${model.name}: complete`);
      faults.Same(shown.name, `model-${index}.html`, `${model.name}: saved name`);
      faults.Same(shown.progress, 1, `${model.name}: progress at the end`);
      const report = fs.statSync(expected).size;
      faults.Same(shown.said, `${index === 0 ? "model-0.M3" : path.basename(file)} converted in this page: ` +
                              `${report.toLocaleString("en")} bytes of report${native.status === 0 ? "." : ", which stops early."}`,
                  `${model.name}: what the page says of it`);
      faults.Same(shown.linesShown, native.stderr !== "", `${model.name}: lines shown`);
      if (model.rising) {
        const seen = await Seen();
        faults.Expect(seen.some((value) => value > 0 && value < 1) && seen.every((value, i) => i === 0 || value >= seen[i - 1]),
                      `${model.name}: the bar went ${seen.join(", ")}`);
      }
    }
    // A report opened after a model: the model's panel goes. What a file is
    // goes by its bytes, not its name.
    const saved = path.join(work, "saved.html");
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
    faults.Same(seen.requests.filter((url) => !url.startsWith("blob:")), [new URL(`file://${path.resolve(options.page)}`).href],
                "what the page loaded");
    faults.Same(seen.errors, [], "errors on the page");
  });
  faults.Finish("viewer_models");
}

Main().catch(Fail);
