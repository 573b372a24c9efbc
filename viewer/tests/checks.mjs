// The viewer's checks without a browser, as package.json's scripts state
// them: `unit` runs the Node tests of the DOM-free modules (npm test),
// `lint` the linter and the formatter's check (npm run lint). Reported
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
const script = process.argv[2] === "unit" ? "test" : "lint";
process.exit(spawnSync("npm", ["run", "--silent", script], { cwd: viewer, stdio: "inherit" }).status ?? 1);
