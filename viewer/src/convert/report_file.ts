// The file that a converted report is saved to, chosen by the reader with
// the browser's save dialog, written piece by piece in order as the pieces
// come. Every failure carries the reason to show: no dialog in this
// browser, no file chosen, a file that cannot be opened or written.
interface SaveFilePicker {
  showSaveFilePicker(options: {
    suggestedName: string;
    types: { description: string; accept: Record<string, string[]> }[];
  }): Promise<FileSystemFileHandle>;
}

export class SaveFailure extends Error {}

function reasonOf(error: unknown): string {
  if (error instanceof DOMException && error.name === "QuotaExceededError") return "the disk or the quota is full";
  return error instanceof Error ? error.message || error.name : String(error);
}

export function canChooseFile(): boolean {
  return "showSaveFilePicker" in window;
}

export class ReportFile {
  private writing: Promise<void> = Promise.resolve();
  private failure: SaveFailure | null = null;

  private constructor(
    private readonly handle: FileSystemFileHandle,
    private readonly stream: FileSystemWritableFileStream,
    private readonly onWritten: (piece: Uint8Array<ArrayBuffer> | Blob) => void,
    private readonly onFailed: (failure: SaveFailure) => void,
  ) {}

  get name(): string {
    return this.handle.name;
  }

  // Asks where to save, suggesting `suggestedName`; must follow a click.
  static async choose(
    suggestedName: string,
    onWritten: (piece: Uint8Array<ArrayBuffer> | Blob) => void,
    onFailed: (failure: SaveFailure) => void,
  ): Promise<ReportFile> {
    let handle: FileSystemFileHandle;
    try {
      handle = await (window as unknown as SaveFilePicker).showSaveFilePicker({
        suggestedName,
        types: [{ description: "HTML report", accept: { "text/html": [".html", ".htm"] } }],
      });
    } catch (error) {
      if (error instanceof DOMException && error.name === "AbortError") throw new SaveFailure("no file was chosen");
      throw new SaveFailure(`the save dialog failed: ${reasonOf(error)}`);
    }
    try {
      return new ReportFile(handle, await handle.createWritable(), onWritten, onFailed);
    } catch (error) {
      throw new SaveFailure(`${handle.name} cannot be written: ${reasonOf(error)}`);
    }
  }

  // Writes `bytes` after the pieces before it.
  write(bytes: Uint8Array<ArrayBuffer> | Blob): void {
    this.writing = this.writing.then(async () => {
      if (this.failure) return;
      try {
        await this.stream.write(bytes);
        this.onWritten(bytes);
      } catch (error) {
        this.fail(error);
      }
    });
  }

  // Once every piece is written: the file as saved.
  async close(): Promise<File> {
    await this.writing;
    if (this.failure) throw this.failure;
    try {
      await this.stream.close();
      return await this.handle.getFile();
    } catch (error) {
      this.fail(error);
      throw this.failure!;
    }
  }

  // Leaves the file as far as it was written.
  abandon(): void {
    this.failure ??= new SaveFailure("the conversion was stopped");
    this.writing = this.writing.then(() => this.stream.abort().catch(() => {}));
  }

  private fail(error: unknown): void {
    if (this.failure) return;
    this.failure = new SaveFailure(`${this.handle.name} could not be written: ${reasonOf(error)}`);
    void this.stream.abort().catch(() => {});
    this.onFailed(this.failure);
  }
}
