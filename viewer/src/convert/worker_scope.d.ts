// What a dedicated worker offers that the page's types (DOM) leave out.
declare class FileReaderSync {
  readAsArrayBuffer(blob: Blob): ArrayBuffer;
}
