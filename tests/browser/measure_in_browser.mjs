// Checks the measures that the viewer's tests and benchmark rest on
// (viewer/tests/measure.mjs) on a page whose work is known: a long task in
// the page's own start-up script and one later, a short task, a long task in
// a worker (not the main thread), and 400 MB held by a worker.
// A task's work is a fixed loop, so its CPU time holds on a loaded machine.
//
//   node measure_in_browser.mjs
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { watchLongTasks, watchRendererMemory } from "../../viewer/tests/measure.mjs";
import { Fail, Faults, Scratch, WithBrowser } from "../../viewer/tests/viewer_harness.mjs";

const kUnchecked = "the browser measures were NOT checked";
// About 250 ms of CPU time here; the short task does a 50th of it.
const kLongWork = 40e6;
const kHeldBytes = 400e6;

// The fixed work, as page source.
const kWork = `function Work(steps) {
  let x = 0;
  for (let i = 0; i < steps; i++) x = (x * 31 + i) | 0;
  return x;
}`;

// Runs in the page: `steps` of work on a worker, resolved when it is done.
function WorkOnWorker({ work, steps }) {
  const worker = new Worker(URL.createObjectURL(new Blob([`${work}; postMessage(Work(${steps}));`])));
  return new Promise((resolve) => (worker.onmessage = () => resolve(worker.terminate())));
}

// Runs in the page: a worker fills `bytes` of memory and holds it until
// window.heldBy is terminated.
function HoldOnWorker(bytes) {
  const source = `const held = new Uint8Array(${bytes}); held.fill(1); postMessage(held[${bytes} - 1]);`;
  window.heldBy = new Worker(URL.createObjectURL(new Blob([source])));
  return new Promise((resolve) => (window.heldBy.onmessage = resolve));
}

// Resolves once `condition()` holds, looked at every 50 ms.
async function Until(condition) {
  while (!condition()) await new Promise((resolve) => setTimeout(resolve, 50));
}

async function Main() {
  const work = Scratch();
  const page = path.join(work, "start-up.html");
  fs.writeFileSync(page, `<p>start-up</p><script>${kWork}; Work(${kLongWork});</script>`);
  await WithBrowser(kUnchecked, async (browser) => {
    const faults = new Faults();
    const tab = await browser.newPage();
    const tasks = watchLongTasks(tab);
    await tasks.started;
    await tab.goto(pathToFileURL(page).href);
    await tab.evaluate(`Work(${kLongWork / 50})`);
    await tab.evaluate(WorkOnWorker, { work: kWork, steps: kLongWork });
    await tab.evaluate(`Work(${kLongWork})`);
    const long = await tasks.stop();
    faults.Same(long.length, 2, `long tasks (the start-up script's and the later one), got ${long.join(", ")} ms`);

    const memory = watchRendererMemory(browser);
    // Held until a sample has seen it, let go until one has seen that: the
    // peak stays.
    await tab.evaluate(HoldOnWorker, kHeldBytes);
    await Until(() => memory.latest() >= kHeldBytes);
    await tab.evaluate(() => window.heldBy.terminate());
    await Until(() => memory.latest() < kHeldBytes);
    const peak = await memory.stop();
    faults.Expect(peak >= kHeldBytes && peak < kHeldBytes + 1e9,
                  `peak renderer memory ${peak} bytes, with ${kHeldBytes} held by a worker`);

    faults.Finish("measure_in_browser");
  });
}

Main().catch(Fail);
