// Models given to the viewer page, converted there, against the native tool:
// the report saved from the page must be the tool's byte for byte, the
// lines shown above it those the tool writes to its error stream, and the
// report marked complete exactly where the tool exits with 0, the progress
// bar full at the end. Beside the tool's own test models: the sample with the
// other header tag, and a model whose report outgrows the room first
// reserved for it. Models are chosen with the file chooser, and one is
// dropped on the page. Nothing may be loaded but the page itself and the
// worker's script from its own Blob.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { MakeTestModels } from "../../tests/wasm/test_models.mjs";
import { Skip } from "./chromium.mjs";
import { ReadTable } from "./model_table.mjs";
import { Arguments, Drop, Fail, Faults, Load, OpenViewer, Scratch, WithBrowser } from "./viewer_harness.mjs";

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
    models.push({ name: "the sample with the other header tag", bytes: OtherTag(models[0].bytes) },
                { name: "every block the largest one", bytes: AllLargest(models[1].bytes) });
    for (const [index, model] of models.entries()) {
      const file = path.join(work, `model-${index}.m3`);
      fs.writeFileSync(file, model.bytes);
      const expected = path.join(work, "native.html");
      const native = spawnSync(options.quorbel, [file, expected], { encoding: "latin1" });
      const state = index === 0 ? await Drop(tab, path.basename(file), fs.readFileSync(file)) : await Load(tab, file);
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
    }
    faults.Same(seen.requests.filter((url) => !url.startsWith("blob:")), [new URL(`file://${path.resolve(options.page)}`).href],
                "what the page loaded");
    faults.Same(seen.errors, [], "errors on the page");
  });
  faults.Finish("viewer_models");
}

Main().catch(Fail);
