// A model's report for a compare: converted whole in the page and held as a
// Blob, which the compare and the view then read where it lies. A report
// that passes what the page keeps in memory is refused: it has to be saved
// to a file first, and that file compared.
import { startConversion } from "./converter";
import { HeldReport } from "./held_report";
import { kHeldBytes } from "./protocol";

export function reportForCompare(
  model: File,
  onProgress: (fraction: number) => void,
  stop: AbortSignal,
): Promise<Blob> {
  return new Promise<Blob>((resolve, reject) => {
    const report = new HeldReport();
    // Nothing reads its stream: the pieces are only kept.
    void report.stream.cancel();
    const tooLarge = () => {
      conversion.cancel();
      reject(
        new Error(
          `its report passes the ${kHeldBytes >> 20} MiB that this page keeps in memory: ` +
            "convert it and save the report first, then compare the reports.",
        ),
      );
    };
    const conversion = startConversion(model, {
      progress: onProgress,
      lines: () => {},
      piece: (bytes) => report.add(bytes),
      // A compare reads the reports alone.
      map: () => {},
      paused: tooLarge,
      cannotPause: tooLarge,
      done: () => {
        onProgress(1);
        resolve(report.blob());
      },
      failed: (reason) => reject(new Error(`could not be converted: ${reason}`)),
    });
    stop.addEventListener("abort", () => conversion.cancel());
  });
}
