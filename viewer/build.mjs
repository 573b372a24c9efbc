// Type-checks the viewer and writes it as one self-contained page,
// build/viewer/index.html: the bundled script and the style inlined, both
// allowed by their hashes in the page's Content-Security-Policy.
//   node viewer/build.mjs [OUTPUT_DIR]
import { execFileSync } from "node:child_process";
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import * as esbuild from "esbuild";
import { ConverterPlugin, kBundle } from "./converter_plugin.mjs";
import { ComparePlugin, ModelPlugin } from "./model_plugin.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const output = path.resolve(process.argv[2] ?? path.join(here, "..", "build", "viewer"));

try {
  execFileSync(process.execPath, [path.join(here, "node_modules", "typescript", "bin", "tsc"), "--noEmit", "-p", here],
               { stdio: "inherit" });
} catch {
  console.error("viewer: the type check failed");
  process.exit(1);
}

const bundle = await esbuild.build({
  ...kBundle,
  entryPoints: [path.join(here, "src", "main.ts")],
  plugins: [ConverterPlugin(path.join(output, "quorbel.wasm")), ModelPlugin(), ComparePlugin()],
});
const script = bundle.outputFiles[0].text.trimEnd();
const style = (await esbuild.transform(fs.readFileSync(path.join(here, "src", "styles.css"), "utf8"),
                                       { loader: "css", minify: true })).code.trimEnd();
for (const [name, text] of [["script", script], ["style", style]]) {
  if (/<\/(script|style)/i.test(text)) throw new Error(`the ${name} holds an end tag and cannot be inlined`);
}
const Hash = (text) => `sha256-${crypto.createHash("sha256").update(text, "utf8").digest("base64")}`;
const page = fs.readFileSync(path.join(here, "index.html"), "utf8")
  .replace("{{SCRIPT_HASH}}", () => Hash(script))
  .replace("{{STYLE_HASH}}", () => Hash(style))
  .replace("{{STYLE}}", () => style)
  .replace("{{SCRIPT}}", () => script);
fs.mkdirSync(output, { recursive: true });
fs.writeFileSync(path.join(output, "index.html"), page);
console.log(`viewer: ${path.join(output, "index.html")} (${page.length} bytes)`);
