// Draws the README's picture of a model dropped on the viewer page,
// viewer-model.png: the sample with one block made to run past the end of
// the file, so that the tool's warning shows above its report.
//   node screenshot_model.mjs --page VIEWER.html --model SAMPLE.m3 --out DIR
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { ParseArguments } from "./tests/arguments.mjs";
import { LaunchChromium } from "./tests/chromium.mjs";
import { ReadTable } from "./tests/model_table.mjs";
import { Fail } from "./tests/viewer_harness.mjs";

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
  const browser = await LaunchChromium("the picture of a model in the viewer was NOT drawn");
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, colorScheme: "light" });
    page.setDefaultTimeout(30000);
    await page.goto(pathToFileURL(path.resolve(options.page)).href);
    await page.evaluate(async (bytes) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0))], "sample.m3"));
      document.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, DamagedSample(options.model).toString("base64"));
    await page.waitForFunction(() => document.documentElement.dataset.state === "ready" &&
                                     !document.getElementById("conversion").hidden);
    const file = path.join(options.out, "viewer-model.png");
    await page.screenshot({ path: file });
    console.log(`screenshot: ${file}`);
  } finally {
    await browser.close();
  }
}

Main().catch(Fail);
