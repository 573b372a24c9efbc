// The page's way in for any file that does not begin as a report: it is
// converted in a worker as the tool converts it, and its report shown as it
// is written, with the tool's lines and the save button above it. A report
// that passes the bound of what the page keeps in memory is written to the
// file that the reader chooses, and the view then reads it from there.
import { showReport } from "../show_report";
import { startConversion, type Conversion } from "./converter";
import { newFieldMap, setModel } from "./current_model";
import { headerNote } from "./header_note";
import { HeldReport } from "./held_report";
import { kHeldBytes } from "./protocol";
import { ConversionPanel, hidePanel } from "./panel";
import { canChooseFile, ReportFile } from "./report_file";

interface Run {
  conversion: Conversion;
  file: ReportFile | null;
  report: HeldReport;
  ended: boolean;
}
let current: Run | null = null;

// The report of the model converted last, once its conversion has ended and
// while the page holds all of it; else null.
export function convertedReport(): Blob | null {
  return current?.ended && current.report.whole ? current.report.blob() : null;
}
// Counts the files opened, by the chooser or a drop.
let opens = 0;

function stopCurrent(): void {
  current?.conversion.cancel();
  current?.file?.abandon();
  current = null;
  hidePanel();
}

// Another file opened stops the conversion under way: nothing of it reaches
// the page after.
let watching = false;
function watchOpens(): void {
  if (watching) return;
  watching = true;
  const opened = () => {
    ++opens;
    stopCurrent();
  };
  document.addEventListener("change", (event) => (event.target as HTMLElement).id === "open" && opened(), true);
  document.addEventListener("drop", opened, true);
}

// "sample.m3" is saved as "sample.html".
function reportName(modelName: string): string {
  return `${modelName.replace(/\.m3$/i, "")}.html`;
}

const reasonOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

// Converts `file`; settles once the conversion has ended (never, if another
// file is opened first). Rejects if the converter cannot run.
export async function openModel(file: File, onProgress: (fraction: number) => void): Promise<void> {
  watchOpens();
  stopCurrent();
  const opened = opens;
  // The marks time the conversion for the benchmark.
  for (const mark of ["convert-start", "convert-first-piece", "convert-end"]) performance.clearMarks(mark);
  performance.mark("convert-start");
  const note = await headerNote(file);
  if (opens !== opened) return new Promise<void>(() => {});
  return new Promise<void>((resolve, reject) => {
    const report = new HeldReport();
    const map = newFieldMap();
    let shown = false;
    const show = () => {
      if (shown) return;
      showReport({ name: file.name, stream: report.stream });
      setModel({ file, name: file.name, map });
      shown = true;
    };
    let ended = false;
    let saveFailed = false;

    // The report saved, its file closed; where the file holds more than the
    // page, the view reads it from there.
    const finishSave = async (saving: ReportFile) => {
      try {
        const saved = await saving.close();
        panel.saySave(`Saved as ${saved.name}.`);
        if (!report.whole) showReport({ name: file.name, file: saved });
        panel.allowSave(report.whole, report.whole);
      } catch (error) {
        panel.saySave(`Not saved: ${reasonOf(error)}.`);
        if (!report.whole) report.end();
      }
    };

    const saveAsBlob = () => {
      const link = document.createElement("a");
      link.href = URL.createObjectURL(report.blob());
      link.download = reportName(file.name);
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href));
      panel.saySave(`Saved as ${link.download}, among the browser's downloads.`);
    };

    const save = async () => {
      if (!canChooseFile()) {
        if (ended && report.whole) saveAsBlob();
        else
          panel.saySave(
            "Not saved: this browser has no dialog to save a file as it is written (File System Access API).",
          );
        return;
      }
      panel.allowSave(false);
      let chosen: ReportFile;
      try {
        chosen = await ReportFile.choose(
          reportName(file.name),
          // A piece held as a Blob keeps nothing of the worker's buffers.
          (piece) =>
            piece instanceof Blob
              ? run.conversion.written(piece.size, null)
              : run.conversion.written(piece.length, piece.buffer),
          (failure) => {
            saveFailed = true;
            panel.saySave(`Not saved: ${failure.message}.${ended ? "" : " The conversion stops there."}`);
            run.conversion.unwritable();
          },
        );
      } catch (error) {
        panel.saySave(`Not saved: ${reasonOf(error)}.`);
        panel.allowSave(true);
        return;
      }
      if (current !== run) return chosen.abandon();
      try {
        report.saveTo(chosen);
      } catch (error) {
        chosen.abandon();
        panel.saySave(`Not saved: ${reasonOf(error)}.`);
        return;
      }
      run.file = chosen;
      if (ended) return finishSave(chosen);
      panel.saySave(`Writing to ${chosen.name} as the conversion goes…`);
      run.conversion.saving();
    };

    const panel = new ConversionPanel(file.name, note, () => void save());
    const run: Run = {
      file: null,
      report,
      ended: false,
      conversion: startConversion(file, {
        progress: onProgress,
        lines: (text) => panel.addLines(text),
        piece(bytes) {
          if (!shown) performance.mark("convert-first-piece");
          show();
          report.add(bytes);
        },
        map: (entries) => map.add(entries),
        paused: () => panel.paused(),
        cannotPause: () =>
          panel.saySave(
            "This browser cannot pause a conversion (WebAssembly JavaScript Promise Integration), " +
              `so the report stops at ${kHeldBytes >> 20} MiB, the most that this page keeps in memory.`,
          ),
        done(complete) {
          ended = true;
          run.ended = true;
          performance.mark("convert-end");
          onProgress(1);
          panel.done(report.size, complete);
          show();
          map.end(report.size);
          if (run.file && !saveFailed) {
            if (report.whole) report.end();
            void finishSave(run.file).then(resolve);
            return;
          }
          report.end();
          resolve();
        },
        failed(reason) {
          setModel(null);
          reject(new Error(`could not be converted: ${reason}`));
        },
      }),
    };
    current = run;
  });
}
