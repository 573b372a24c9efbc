// Times the compare engine under Node on pairs of reports, each pair read
// from disk by Blob slices as the page's worker reads them. One row per
// pair: both sizes, the median time to the summary over the runs, the
// peak resident memory of this process (Node itself and the bundled engine
// included), and the summary.
//   node bench_compare_node.mjs [--runs N] LEFT RIGHT [LEFT RIGHT...]
import fs from "node:fs";
import { ParseArguments } from "../tests/arguments.mjs";
import { load } from "../tests/unit/load.mjs";

const options = { runs: "3", ...ParseArguments(process.argv.slice(2)) };
const { compareReports } = await load("compare/engine.ts");
const Median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const kMB = 1e6;

console.log("| left MB | right MB | median ms | peak RSS MB | summary |");
console.log("|---:|---:|---:|---:|---|");
for (let i = 0; i + 1 < options.rest.length; i += 2) {
  const [left, right] = [options.rest[i], options.rest[i + 1]];
  const times = [];
  let summary = null;
  for (let run = 0; run < Number(options.runs); run++) {
    const start = performance.now();
    await compareReports(
      await fs.openAsBlob(left),
      await fs.openAsBlob(right),
      { left: null, right: null },
      {
        progress() {},
        blocks() {},
        done: (result) => (summary = result),
        failed: (reason) => (summary = { failed: reason }),
      },
    );
    times.push(performance.now() - start);
  }
  const size = (file) => (fs.statSync(file).size / kMB).toFixed(0);
  const rss = (process.resourceUsage().maxRSS / 1024).toFixed(0);
  console.log(`| ${size(left)} | ${size(right)} | ${Median(times).toFixed(0)} | ${rss} | ${JSON.stringify(summary)} |`);
}
