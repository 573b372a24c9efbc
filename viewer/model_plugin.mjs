// The esbuild plugin that puts the model's worker into the page: the module
// "model:worker" is the worker's script, bundled on its own, as text (a
// page opened from a file cannot load it from beside it).
import path from "node:path";
import { fileURLToPath } from "node:url";
import * as esbuild from "esbuild";
import { kBundle } from "./converter_plugin.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));

export function ModelPlugin() {
  return {
    name: "model",
    setup(build) {
      build.onResolve({ filter: /^model:worker$/ }, (args) => ({ path: args.path, namespace: "model" }));
      build.onLoad({ filter: /^model:worker$/, namespace: "model" }, async () => {
        const worker = await esbuild.build({ ...kBundle, entryPoints: [path.join(here, "src", "model", "worker.ts")] });
        return { contents: worker.outputFiles[0].text, loader: "text" };
      });
    },
  };
}
