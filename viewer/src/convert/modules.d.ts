// Made by the viewer's build: the converter module's bytes, and the
// worker's bundled script.
declare module "converter:wasm" {
  const bytes: Uint8Array<ArrayBuffer>;
  export default bytes;
}
declare module "converter:worker" {
  const script: string;
  export default script;
}
