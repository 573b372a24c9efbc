// Draws the README's pictures of a model dropped on the viewer page:
// viewer-model.png, the sample with one block made to run past the end of
// the file, so that the tool's warning shows above its report; and
// viewer-bytes.png, the sample with a field of its SDEV block selected,
// its bytes in the hex pane and read by the inspector.
//   node screenshot_model.mjs --page VIEWER.html --model SAMPLE.m3 --out DIR
import fs from "node:fs";
import path from "node:path";
import { ParseArguments } from "./tests/arguments.mjs";
import { ReadTable } from "./tests/model_table.mjs";
import { Drop, Fail, OpenViewer, Screenshot, Settled, WithBrowser } from "./tests/viewer_harness.mjs";

// The sample with its first U16_ block claiming 4000 elements (an entry's
// count is at 8 in it).
function DamagedSample(file) {
  const bytes = Buffer.from(fs.readFileSync(file));
  const entry = ReadTable(bytes).entries.find((candidate) => candidate.tag === "U16_");
  if (!entry) throw new Error(`${file} holds no U16_ block`);
  bytes.writeUInt32LE(4000, entry.at + 8);
  return bytes;
}

async function Main() {
  const options = ParseArguments(process.argv.slice(2), ["page", "model", "out"]);
  fs.mkdirSync(options.out, { recursive: true });
  await WithBrowser("the picture of a model in the viewer was NOT drawn", async (browser) => {
    const { tab } = await OpenViewer(browser, options.page);
    tab.setDefaultTimeout(30000);
    const state = await Drop(tab, "sample.m3", DamagedSample(options.model));
    if (state !== "ready") throw new Error(`the viewer ended in state ${state} on the damaged sample`);
    await Screenshot(tab, path.join(options.out, "viewer-model.png"));

    const sample = fs.readFileSync(options.model);
    const sdev = ReadTable(sample).entries.find((candidate) => candidate.tag === "SDEV");
    if (!sdev) throw new Error(`${options.model} holds no SDEV block`);
    if ((await Drop(tab, "sample.m3", sample)) !== "ready") throw new Error("the viewer did not show the sample");
    await tab.waitForSelector("#bytes:not([hidden])");
    await tab.evaluate((name) => (location.hash = name), `a_${sdev.offset.toString(16)}`);
    await Settled(tab);
    // TimeLength, the third field of its record, 12 bytes in.
    const at = sdev.offset + 12;
    await tab.click(`#hex .hex-byte[data-at="${at}"]`);
    await tab.waitForFunction((at) => document.documentElement.dataset.selected === `${at}+4`, at);
    await Screenshot(tab, path.join(options.out, "viewer-bytes.png"));
  });
}

Main().catch(Fail);
