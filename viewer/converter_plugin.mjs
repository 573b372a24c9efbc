// The esbuild plugin that puts the model converter into the page: the
// module "converter:wasm" is the bytes of the converter module that writes
// the field map too (empty where it was not built: the page then says so
// when given a model), and
// "converter:worker" the worker's script, bundled on its own, as text. The
// page cannot load either from beside it when opened from a file.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import * as esbuild from "esbuild";

const here = path.dirname(fileURLToPath(import.meta.url));

// How the page's script and the worker's are bundled: one minified script
// each, for the Chromium versions that the page is tested on and later.
export const kBundle = {
  bundle: true,
  format: "iife",
  target: "chrome120",
  minify: true,
  write: false,
  legalComments: "none",
};

export function ConverterPlugin(wasmPath) {
  const plugin = {
    name: "converter",
    setup(build) {
      build.onResolve({ filter: /^converter:(wasm|worker)$/ }, (args) => ({ path: args.path, namespace: "converter" }));
      build.onLoad({ filter: /^converter:wasm$/, namespace: "converter" }, () => ({
        contents: fs.existsSync(wasmPath) ? fs.readFileSync(wasmPath) : new Uint8Array(),
        loader: "binary",
        watchFiles: [wasmPath],
      }));
      build.onLoad({ filter: /^converter:worker$/, namespace: "converter" }, async () => {
        const worker = await esbuild.build({
          ...kBundle,
          entryPoints: [path.join(here, "src", "convert", "worker.ts")],
          plugins: [plugin],
        });
        return { contents: worker.outputFiles[0].text, loader: "text" };
      });
    },
  };
  return plugin;
}
