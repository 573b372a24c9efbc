// A report bigger than the page may hold at once: the tool's report of a
// 20-byte model whose header claims a table of 2^24 entries, 2.3 GB, made
// in the scratch directory and deleted however the test ends. It opens; its
// first screen shows before it is indexed; a jump to its last row, made
// before the index reaches it, says so and lands once it does; its last
// block is reached; a find counts every match to its last bytes, showing its
// first matches while it runs, and a new query stops it. No main-thread task
// takes over 50 ms while it loads and finds, and the renderers stay under
// 512 MB.
import fs from "node:fs";
import path from "node:path";
import { watchLongTasks, watchRendererMemory } from "./measure.mjs";
import { Arguments, Fail, Faults, OpenViewer, Run, Scratch, Settled, WithBrowser } from "./viewer_harness.mjs";

const kWhat = "the viewer was NOT checked on a report of gigabytes";
const kEntries = 1 << 24;
const kMemoryBound = 512 << 20;

// The header: tag MD33 stored last character first, the table at offset 0
// with kEntries entries, a root model reference of count 1, index 0.
function ClaimingModel() {
  const header = Buffer.alloc(20);
  header.write("33DM", 0, "latin1");
  header.writeUInt32LE(0, 4);
  header.writeUInt32LE(kEntries, 8);
  header.writeUInt32LE(1, 12);
  return header;
}

const State = (tab) => tab.evaluate(() => ({ ...document.documentElement.dataset }));

async function Find(tab, query) {
  await tab.fill("#find", query);
  await tab.press("#find", "Enter");
}

const Results = (tab) =>
  tab.evaluate(() => {
    const results = document.getElementById("find-results");
    return { state: results.dataset.state, count: Number(results.dataset.count), items: results.querySelectorAll("li").length };
  });

async function Main() {
  const options = Arguments(kWhat);
  const work = Scratch();
  const model = path.join(work, "claim.m3");
  const report = path.join(work, "claim.html");
  fs.writeFileSync(model, ClaimingModel());
  Run(options.quorbel, [model, report]);
  const size = fs.statSync(report).size;
  const faults = new Faults();
  await WithBrowser(kWhat, async (browser) => {
    const { tab, seen } = await OpenViewer(browser, options.page, { width: 1280, height: 800 });
    const memory = watchRendererMemory(browser);
    const longTasks = watchLongTasks(tab);
    const started = Date.now();
    const times = {};
    await tab.setInputFiles("#open", report);
    await tab.waitForFunction(() => document.documentElement.dataset.state === "ready", null, { timeout: 60_000 });
    times.firstScreen = Date.now() - started;
    const first = await State(tab);
    faults.Same([first.state, first.indexed], ["ready", "partial"], "the first screen, before the index is complete");
    faults.Expect(
      await tab.evaluate(() => document.querySelector("#report a[name='i_0']") !== null),
      "the first screen shows the first row",
    );
    // A jump to the last row, asked before the index reaches it, lands once it does.
    await tab.evaluate((name) => (location.hash = name), `#i_${kEntries - 1}`);
    await tab.waitForFunction(() => /is not indexed yet/.test(document.getElementById("message").textContent) ||
                                    document.documentElement.dataset.indexed === "done", null, { timeout: 60_000 });
    faults.Same(await tab.evaluate(() => document.getElementById("message").textContent),
                `#i_${kEntries - 1} is not indexed yet: it opens once it is reached.`, "a jump past the index says so");
    await tab.waitForFunction(() => document.documentElement.dataset.indexed === "done", null, { timeout: 120_000 });
    times.indexed = Date.now() - started;
    await tab.waitForFunction((name) => document.documentElement.dataset.landed === name, `i_${kEntries - 1}`, {
      timeout: 30_000,
    });
    faults.Expect(
      await tab.evaluate((name) => document.querySelector(`#report a[name='${name}']`) !== null, `i_${kEntries - 1}`),
      "the last row drawn",
    );
    faults.Same(await tab.evaluate(() => document.getElementById("message").textContent), "", "no stop line");
    // The End key reaches the last block's section.
    await tab.focus("#report");
    await tab.keyboard.press("End");
    await Settled(tab);
    const end = await tab.evaluate(() => {
      const holder = document.getElementById("report");
      const sections = [...holder.querySelectorAll("[data-section]")].map((section) => Number(section.dataset.section));
      return { last: Math.max(...sections), atEnd: holder.scrollTop + holder.clientHeight >= holder.scrollHeight - 1 };
    });
    faults.Same(end, { last: kEntries - 1, atEnd: true }, "End: the last block");
    // "[0]" stands in every row but the first and in every section but the
    // first: the last one ends 20 bytes before the report does. Its first
    // matches are listed while it runs.
    const findStarted = Date.now();
    await Find(tab, "[0]");
    await tab.waitForFunction(
      () => {
        const results = document.getElementById("find-results");
        return results.querySelectorAll("li").length > 0 || results.dataset.state === "done";
      },
      null,
      { timeout: 60_000 },
    );
    const running = await Results(tab);
    faults.Expect(running.state === "running" && running.items > 0, `find's first matches while it runs: ${JSON.stringify(running)}`);
    await tab.waitForFunction(() => document.getElementById("find-results").dataset.state === "done", null, { timeout: 120_000 });
    times.find = Date.now() - findStarted;
    faults.Same(await Results(tab), { state: "done", count: 2 * (kEntries - 1), items: 500 }, 'find "[0]"');
    // A new query stops the one running: only its own matches are counted.
    await Find(tab, "[0]</");
    await Find(tab, `#${kEntries - 1}`);
    await tab.waitForFunction(() => document.getElementById("find-results").dataset.state === "done", null, { timeout: 120_000 });
    faults.Same(await Results(tab), { state: "done", count: 1, items: 1 }, `find "#${kEntries - 1}" after another`);
    const tasks = await longTasks.stop();
    faults.Same(tasks.filter((ms) => ms > 50), [], "main-thread tasks over 50 ms while loading and finding");
    const peak = await memory.stop();
    faults.Expect(peak < kMemoryBound, `renderer memory peaked at ${(peak / 2 ** 20).toFixed(0)} MiB, over 512 MiB`);
    console.log(`${size} bytes: first screen ${times.firstScreen} ms, indexed ${times.indexed} ms, find of ` +
                `${2 * (kEntries - 1)} matches ${times.find} ms; renderer memory peak ${(peak / 2 ** 20).toFixed(0)} MiB; ` +
                `long tasks ${JSON.stringify(tasks)}`);
    faults.Same(seen.errors, [], "errors on the page");
  });
  faults.Finish("viewer_big");
}

Main().catch(Fail);
