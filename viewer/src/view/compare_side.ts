// The compared report, beside the one shown: its own model worker and view
// in `holder`, indexed and drawn as the report shown is, without a block
// list or find of its own.
import type { Encoding } from "../model/decode";
import { kNotAReport } from "../model/grammar";
import { ModelClient, type Progress } from "./model_client";
import { ReportView } from "./report_view";

export class CompareSide {
  view: ReportView | null = null;
  progress: Progress | null = null;
  private readonly client: ModelClient;

  constructor(
    holder: HTMLElement,
    name: string,
    file: Blob,
    encoding: Encoding | null,
    onView: (view: ReportView) => void,
    onTrouble: (text: string) => void,
  ) {
    holder.setAttribute("aria-label", `Compared report: ${name}`);
    const client = new ModelClient({
      onHead: (head) => {
        this.view = new ReportView(holder, head.encoding, (from, to) => client.pieces(from, to));
        onView(this.view);
      },
      onRefused: () => onTrouble(`${name}: ${kNotAReport}`),
      onEmpty: () => onTrouble(`${name}: an empty report, 0 bytes`),
      onUnreadable: (reason) => onTrouble(`${name}: could not be read any more: ${reason}`),
      onProgress: (progress) => {
        this.progress = progress;
        this.view?.setShape(progress);
      },
    });
    this.client = client;
    client.openFile(file, encoding);
    // Its links lead within it, and leave the address (which names the left's places) as it is.
    holder.onclick = (event) => {
      const link = (event.target as HTMLElement).closest("a[href]");
      if (!link) return;
      event.preventDefault();
      void this.land((link.getAttribute("href") ?? "").slice(1));
    };
  }

  // Shows the place a link names (a_X or i_N).
  private async land(name: string): Promise<void> {
    if (!/^(a_[0-9a-f]{1,8}|i_[0-9]{1,10})$/.test(name)) return;
    const place = await this.client.locate({ name }, () => {});
    if (place.offset >= 0)
      await this.view?.showOffset(place.offset, (piece) => piece.querySelector(`a[name='${name}']`));
  }

  close(): void {
    this.view?.dispose();
    this.client.close();
  }
}
