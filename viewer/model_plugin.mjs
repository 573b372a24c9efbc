// The esbuild plugins that put the page's workers into it: the module
// "NAME:worker" is that worker's script, bundled on its own, as text (a
// page opened from a file cannot load it from beside it). "model:worker"
// reads the report shown, "compare:worker" compares two reports.
import path from "node:path";
import { fileURLToPath } from "node:url";
import * as esbuild from "esbuild";
import { kBundle } from "./converter_plugin.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));

function WorkerPlugin(name, entry) {
  return {
    name,
    setup(build) {
      const filter = new RegExp(`^${name}:worker$`);
      build.onResolve({ filter }, (args) => ({ path: args.path, namespace: name }));
      build.onLoad({ filter, namespace: name }, async () => {
        const worker = await esbuild.build({ ...kBundle, entryPoints: [path.join(here, "src", ...entry)] });
        return { contents: worker.outputFiles[0].text, loader: "text" };
      });
    },
  };
}

export const ModelPlugin = () => WorkerPlugin("model", ["model", "worker.ts"]);
export const ComparePlugin = () => WorkerPlugin("compare", ["compare", "worker.ts"]);
