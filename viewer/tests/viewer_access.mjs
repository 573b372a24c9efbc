// The page as assistive technology meets it: axe-core's rules, run on the
// page empty, with a report open and its find listed, find no serious or
// critical fault. (The check runs in a context that lets its script in
// past the page's policy; the page is the same.)
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { pathToFileURL } from "node:url";
import { Arguments, Fail, Faults, Load, ReportOf, Scratch, Settled, WithBrowser } from "./viewer_harness.mjs";

const kWhat = "the viewer was NOT checked for accessibility";
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

async function Audit(faults, tab, what) {
  await tab.addScriptTag({ content: axeSource });
  const violations = await tab.evaluate(async () => {
    const result = await globalThis.axe.run(document, { resultTypes: ["violations"] });
    return result.violations
      .filter((violation) => ["serious", "critical"].includes(violation.impact))
      .map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(" ")).slice(0, 3).join(", ")}`);
  });
  faults.Same(violations, [], `${what}: serious or critical findings`);
}

async function Main() {
  const options = Arguments(kWhat);
  const work = Scratch();
  const sample = ReportOf(options, work, options.sample, "sample");
  const faults = new Faults();
  await WithBrowser(kWhat, async (browser) => {
    const context = await browser.newContext({ bypassCSP: true, viewport: { width: 1280, height: 800 } });
    const tab = await context.newPage();
    await tab.goto(pathToFileURL(path.resolve(options.page)).href);
    await Audit(faults, tab, "empty");
    faults.Same(await Load(tab, sample), "ready", "sample: state");
    await tab.fill("#find", "TimeLength");
    await tab.press("#find", "Enter");
    await tab.waitForFunction(() => document.getElementById("find-results").dataset.state === "done");
    await Settled(tab);
    await Audit(faults, tab, "a report open, its find listed");
    await context.close();
  });
  faults.Finish("viewer_access");
}

Main().catch(Fail);
