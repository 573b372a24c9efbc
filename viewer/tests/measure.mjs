// What the browser tests and the viewer's benchmark measure of a page as it
// runs: its long main-thread tasks and the memory of its renderer.
//
// Both hold on a loaded machine. A task is timed by the CPU time its thread
// spent on it (the trace's thread duration), not by the wall clock, so time
// the thread spent waiting for a core is not counted against the page.
// Memory is the kernel's own account of the renderer processes, read from
// /proc, so it does not depend on how promptly the page answers.
import fs from "node:fs";

const kLongTaskMs = 50;
const kSampleMs = 50;
// Room for the trace of a run of a few minutes; a trace that overflows it is
// reported, never silently cut.
const kTraceBufferKb = 100 * 1024;

// The main-thread tasks of `tab` (a Page) that took more than 50 ms of CPU
// time, from now until stop(): stop() resolves with their durations in ms,
// in the order they ran. Start it before opening the page to include the
// page's own start-up. One watch at a time per browser (it traces the
// browser); stop() rejects when the page has crashed or the trace overflowed.
export function watchLongTasks(tab) {
  const browser = tab.context().browser();
  const events = [];
  const session = browser.newBrowserCDPSession().then(async (cdp) => {
    cdp.on("Tracing.dataCollected", ({ value }) => events.push(...value));
    await cdp.send("Tracing.start", {
      transferMode: "ReportEvents",
      traceConfig: {
        recordMode: "recordUntilFull",
        traceBufferSizeInKb: kTraceBufferKb,
        includedCategories: ["disabled-by-default-devtools.timeline", "blink.user_timing"],
      },
    });
    return cdp;
  });
  return {
    async stop() {
      const cdp = await session;
      // A mark names the page's main thread in the trace: the tab's renderer
      // is known only to the trace itself.
      const marker = `long-task-watch-${Date.now()}-${Math.random().toString(36).slice(2)}`;
      let marked = true;
      await tab.evaluate((name) => performance.mark(name), marker).catch(() => (marked = false));
      const complete = new Promise((resolve) => cdp.once("Tracing.tracingComplete", resolve));
      await cdp.send("Tracing.end");
      const { dataLossOccurred } = await complete;
      await cdp.detach();
      if (!marked) throw new Error("long tasks: the page is gone (crashed or closed)");
      if (dataLossOccurred) throw new Error(`long tasks: the trace passed its ${kTraceBufferKb} KB`);
      const mark = events.find((event) => event.name === marker);
      if (!mark) throw new Error("long tasks: the page's mark is missing from the trace");
      return outermostTasks(events.filter((e) => e.pid === mark.pid && e.tid === mark.tid && e.name === "RunTask"))
        .map((task) => (task.tdur ?? task.dur) / 1000)
        .filter((ms) => ms > kLongTaskMs);
    },
  };
}

// The tasks not run inside another (a nested run loop), in order.
function outermostTasks(tasks) {
  const outer = [];
  let end = -Infinity;
  for (const task of [...tasks].sort((a, b) => a.ts - b.ts)) {
    if (task.ts < end) continue;
    outer.push(task);
    end = task.ts + task.dur;
  }
  return outer;
}

// The peak, from now until stop(), of the memory of the renderer processes of
// `target` (a Browser, or a Page standing for its browser: keep one page open
// while measuring), in bytes. Each sample, every 50 ms, adds up the
// proportional set size (Pss, /proc/PID/smaps_rollup) of every renderer: what
// the process alone holds (its JavaScript heaps, the ArrayBuffers, the
// workers, which run as its threads, and the DOM) plus its share of the pages
// it shares (the browser's code, counted once across the processes, rather
// than once each as the resident set would). Blobs that a page builds are held
// by the browser process and are not counted.
export function watchRendererMemory(target) {
  const browser = typeof target.context === "function" ? target.context().browser() : target;
  let peak = 0;
  let stopped = false;
  let failure = null;
  const sampling = browser.newBrowserCDPSession().then(async (cdp) => {
    while (!stopped) {
      try {
        const { processInfo } = await cdp.send("SystemInfo.getProcessInfo");
        const renderers = processInfo.filter((process) => process.type === "renderer");
        peak = Math.max(
          peak,
          renderers.reduce((sum, { id }) => sum + proportionalBytes(id), 0),
        );
      } catch (error) {
        // The browser closing ends the samples; anything else is a fault.
        if (!stopped && browser.isConnected()) failure = error;
        break;
      }
      await new Promise((resolve) => setTimeout(resolve, kSampleMs));
    }
    await cdp.detach().catch(() => {});
  });
  return {
    async stop() {
      stopped = true;
      await sampling;
      if (failure) throw failure;
      return peak;
    },
  };
}

// Pss of process `pid` in bytes; 0 once it has gone.
function proportionalBytes(pid) {
  try {
    return 1024 * Number(/^Pss:\s+(\d+) kB/m.exec(fs.readFileSync(`/proc/${pid}/smaps_rollup`, "utf8"))[1]);
  } catch {
    return 0;
  }
}
