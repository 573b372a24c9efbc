// The one way the browser tests start a browser: Debian's Chromium (or the
// one QUORBEL_CHROMIUM names), driven through playwright-core. Never a
// downloaded browser. Where none is found, the caller skips with exit 77.
import fs from "node:fs";
import path from "node:path";

export const kSkipped = 77;

export function FindChromium() {
  if (process.env.QUORBEL_CHROMIUM) return process.env.QUORBEL_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  return null;
}

// Prints why the browser check did not run and exits as skipped, or as
// failed where QUORBEL_NO_SKIP is set (CI, where every check must run).
// `what` says what went unchecked ("the report was NOT checked in a browser").
export function Skip(what, reason) {
  const banner = [
    "*".repeat(72),
    `* SKIPPED: ${what}: ${reason}.`,
    "* Install Chromium (Debian: apt-get install chromium) or point",
    "* QUORBEL_CHROMIUM at a Chromium executable.",
    "*".repeat(72),
  ].join("\n");
  console.log(banner);
  console.error(banner);
  process.exit(process.env.QUORBEL_NO_SKIP ? 1 : kSkipped);
}

// Launches headless Chromium with the flags that keep it off the network.
// Skips (exit 77) when there is no Chromium or playwright-core is missing.
// With `profile`, a folder, gives a context whose storage is kept there, on
// disk, as a reader's browser keeps it (and `.browser()` gives the
// browser); else a browser whose contexts keep their storage in memory.
export async function LaunchChromium(what, { profile } = {}) {
  const executablePath = FindChromium();
  if (!executablePath) {
    Skip(what, "no Chromium found ($QUORBEL_CHROMIUM unset, no chromium on PATH)");
  }
  if (!fs.existsSync(executablePath)) {
    Skip(what, `QUORBEL_CHROMIUM names no file: ${executablePath}`);
  }
  let chromium;
  try {
    ({ chromium } = await import("playwright-core"));
  } catch {
    Skip(what, "playwright-core is not installed (npm ci in viewer/)");
  }
  const launch = {
    executablePath,
    headless: true,
    args: [
      "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--hide-scrollbars",
    ],
  };
  return profile ? chromium.launchPersistentContext(profile, launch) : chromium.launch(launch);
}
