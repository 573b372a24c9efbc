// Made by the viewer's build: the model worker's bundled script, as text.
declare module "model:worker" {
  const script: string;
  export default script;
}

// The worker's reader of Blobs without waiting.
declare class FileReaderSync {
  readAsArrayBuffer(blob: Blob): ArrayBuffer;
}

// Made by the viewer's build: the compare worker's bundled script, as text.
declare module "compare:worker" {
  const script: string;
  export default script;
}
