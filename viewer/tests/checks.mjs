// The viewer's checks without a browser: `unit` runs the Node tests of the
// DOM-free modules, `lint` the linter and the formatter's check. Reported
// skipped (exit 77) where the viewer's npm packages are not installed.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { kSkipped } from "./chromium.mjs";

const viewer = path.join(path.dirname(fileURLToPath(import.meta.url)), "..");
const bin = (name) => path.join(viewer, "node_modules", name);
if (!fs.existsSync(bin("esbuild")) || !fs.existsSync(bin("eslint"))) {
  console.log(`SKIPPED: the viewer's ${process.argv[2]} checks did NOT run: npm ci in viewer/ installs their packages`);
  process.exit(process.env.QUORBEL_NO_SKIP ? 1 : kSkipped);
}
const Run = (args) => spawnSync(process.execPath, args, { cwd: viewer, stdio: "inherit" }).status ?? 1;
const runs =
  process.argv[2] === "unit"
    ? [["--test", "tests/unit/"]]
    : [[bin("eslint/bin/eslint.js"), "src", "tests/unit"], [bin("prettier/bin/prettier.cjs"), "--check", "src", "tests/unit"]];
process.exit(runs.reduce((status, args) => status || Run(args), 0));
