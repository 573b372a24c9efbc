// Loads a TypeScript module of the viewer for a Node test: bundled on its
// own by esbuild into a scratch file, then imported.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import * as esbuild from "esbuild";

const source = path.join(path.dirname(fileURLToPath(import.meta.url)), "..", "..", "src");

export async function load(module) {
  const built = await esbuild.build({
    entryPoints: [path.join(source, module)],
    bundle: true,
    format: "esm",
    platform: "neutral",
    write: false,
  });
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quorbel-viewer-unit-"));
  const file = path.join(dir, "module.mjs");
  fs.writeFileSync(file, built.outputFiles[0].text);
  try {
    return await import(pathToFileURL(file).href);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// A report written by hand in the tool's markup, as latin1 bytes: the
// table's heading at `table`, a row per block, then each block's section.
export function handReport(table, blocks) {
  const hex = (value) => value.toString(16);
  let text = `<div><a name='a_${hex(table)}'></a><h3>0x${hex(table)} MD33 [${blocks.length}]</h3>\n`;
  blocks.forEach(({ tag, offset, count, version = 0 }, i) => {
    text += `<div><a name='i_${i}'></a><b>#${i}</b> ${tag}-${version} [${count}] <a href='#a_${hex(offset)}'> 0x${hex(offset)}</a></div>\n`;
  });
  for (const { tag, offset, count, body = "" } of blocks) {
    text += `<div><a name='a_${hex(offset)}'></a><h3>0x${hex(offset)} ${tag} [${count}]</h3>\n${body}</div>\n`;
  }
  return Buffer.from(`${text}</div>\n`, "latin1");
}
