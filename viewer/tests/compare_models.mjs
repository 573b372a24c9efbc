// The compare engine under Node on the reports of the compare fixtures
// (tools/make_compare_models): base against itself gives nothing, base
// against each copy exactly the differences that copy was made with,
// written out here by hand from what the tool changes. Byte comparison
// would fail the inserted copy: its block moves every later block 16 bytes
// on and every later row one index up, so the headings, anchors, links and
// "#N" references of nearly every section differ in bytes while they show
// the same blocks.
//   node compare_models.mjs --quorbel TOOL --compare-tool MAKE_COMPARE_MODELS
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { ParseArguments } from "./arguments.mjs";
import { kSkipped } from "./chromium.mjs";

const options = ParseArguments(process.argv.slice(2), ["quorbel", "compare-tool"]);
const viewer = path.join(path.dirname(new URL(import.meta.url).pathname), "..");
if (!fs.existsSync(path.join(viewer, "node_modules", "esbuild"))) {
  console.log("SKIPPED: CompareModels did NOT run: npm ci in viewer/ installs esbuild");
  process.exit(process.env.QUORBEL_NO_SKIP ? 1 : kSkipped);
}
const { load } = await import("./unit/load.mjs");
const { compareReports } = await load("compare/engine.ts");
const { changed, line, shape } = await import("./unit/compare_expect.mjs");

const summary = (pairing, changedBlocks, added = 0) => ({
  pairing,
  pairs: 9,
  added,
  removed: 0,
  changed: changedBlocks,
  complete: true,
  stopped: null,
});

const kExpected = {
  base: { summary: summary("index", 0), blocks: [] },
  // The second SD3V record's TimeLength, 500 -> 750.
  field: {
    summary: summary("index", 1),
    blocks: [changed("SD3V", 6, 6, 1, [line("TimeLength", 1, "TimeLength = 500", "TimeLength = 750")])],
  },
  // The first U32_ block grown by the element 5; the STS_ reference to it counts 5.
  array: {
    summary: summary("index", 2),
    blocks: [
      changed("U32_", 4, 4, 2, [
        line("", -1, "U32_-0 [4]", "U32_-0 [5]"),
        line("", 0, "{1, 2, 3, 4, }", "{1, 2, 3, 4, 5, }", [{ index: 4, leftText: "", rightText: "5" }], 1),
      ]),
      changed("STS_", 7, 7, 1, [
        line("AnimationIDsU32", 0, "AnimationIDsU32 =  [4]: #4", "AnimationIDsU32 =  [5]: #4"),
      ]),
    ],
  },
  // A REAL block inserted as row 1: the table holds 10 rows; nothing else shows otherwise.
  inserted: {
    summary: summary("table-diff", 1, 1),
    blocks: [
      changed("MD33", 0, 0, 1, [line("Table Size", 0, "Table Size: 9", "Table Size: 10")]),
      { kind: "added", tag: "REAL", leftRow: -1, rightRow: 1, differing: 0, lines: [] },
    ],
  },
};

const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quorbel-compare-models-"));
try {
  execFileSync(options["compare-tool"], [dir]);
  for (const name of Object.keys(kExpected)) {
    execFileSync(options.quorbel, [path.join(dir, `${name}.m3`), path.join(dir, `${name}.html`)]);
  }
  const base = await fs.openAsBlob(path.join(dir, "base.html"));
  for (const [name, expected] of Object.entries(kExpected)) {
    const blocks = [];
    let done = null;
    let failed = null;
    await compareReports(
      base,
      await fs.openAsBlob(path.join(dir, `${name}.html`)),
      { left: null, right: null },
      {
        progress() {},
        blocks: (list) => blocks.push(...list),
        done: (result) => (done = result),
        failed: (reason) => (failed = reason),
      },
    );
    assert.equal(failed, null, name);
    assert.deepEqual(done, expected.summary, name);
    assert.deepEqual(shape(blocks), expected.blocks, name);
    console.log(`base against ${name}: ${blocks.length} blocks as expected`);
  }
} finally {
  fs.rmSync(dir, { recursive: true, force: true });
}
