// The model behind the report shown, where the page has it: the model that
// the page converts, or one opened beside a report opened as a file, with
// the field map that ties the report's lines to the model's bytes. Opening
// another file clears it.
import { FieldMap } from "../model/field_map";
import { kNoRow } from "../model/map_form";
import { currentReport } from "../show_report";
import { startConversion, type Conversion } from "./converter";
import { kReportHeadBytes } from "./protocol";

export interface ShownModel {
  readonly file: Blob;
  readonly name: string;
  // Fills as the conversion goes; `map.ended` once it is whole.
  readonly map: FieldMap;
}

let model: ShownModel | null = null;
const listeners: ((model: ShownModel | null) => void)[] = [];

export function currentModel(): ShownModel | null {
  return model;
}

export function onModelChange(listener: (model: ShownModel | null) => void): void {
  listeners.push(listener);
}

// The run of a model opened beside its report, and how its promise settles
// when it is stopped.
let beside: { conversion: Conversion; stopped: () => void } | null = null;

function stopBeside(): void {
  beside?.conversion.cancel();
  beside?.stopped();
  beside = null;
}

// Another file opened clears the model, and stops a model's run beside.
let watching = false;
function watchOpens(): void {
  if (watching) return;
  watching = true;
  const opened = () => {
    stopBeside();
    setModel(null);
  };
  document.addEventListener("change", (event) => (event.target as HTMLElement).id === "open" && opened(), true);
  document.addEventListener("drop", opened, true);
}

// Sets the model of the report shown (null: none).
export function setModel(next: ShownModel | null): void {
  watchOpens();
  if (next === model) return;
  model = next;
  for (const listener of listeners) listener(model);
}

// A map whose sections are named by the tags of the report shown; the
// table's own section shows the header's tag, row 0's.
export function newFieldMap(): FieldMap {
  return new FieldMap((row) => {
    const entries = currentReport()?.entries;
    const index = row === kNoRow ? 0 : row;
    return entries && index < entries.count ? entries.tag(index) : "";
  });
}

const kNotThisReport = "this model's report is not the report shown";

function sameBytes(left: Uint8Array, right: Uint8Array): boolean {
  if (left.length !== right.length) return false;
  for (let i = 0; i < left.length; ++i) if (left[i] !== right[i]) return false;
  return true;
}

// Converts `file` for its field map alone, for the report shown (opened as
// a file): the report it writes is only measured, and must be the one shown
// in size and in its first bytes. Settles once the model is set, or
// quietly if another file is opened first; rejects with the reason to say.
// `onProgress` is told how far the run has read into the model, 0 to 1.
export async function openModelBeside(file: File, onProgress: (fraction: number) => void = () => {}): Promise<void> {
  watchOpens();
  stopBeside();
  const shown = currentReport();
  const input = shown?.input;
  if (!shown || !input || !("file" in input)) throw new Error("a model opens beside a report opened as a file only");
  const report = input.file;
  const expected = new Uint8Array(await report.slice(0, kReportHeadBytes).arrayBuffer());
  if (currentReport() !== shown) return;
  const map = newFieldMap();
  return new Promise<void>((resolve, reject) => {
    const fail = (reason: string) => {
      conversion.cancel();
      beside = null;
      reject(new Error(reason));
    };
    const conversion = startConversion(
      file,
      {
        progress: onProgress,
        lines: () => {},
        piece: () => {},
        map: (entries) => map.add(entries),
        paused: () => {},
        cannotPause: () => {},
        reportHead(bytes) {
          if (!sameBytes(bytes, expected.subarray(0, bytes.length))) fail(kNotThisReport);
        },
        reportSize(size) {
          if (size === report.size) map.end(size);
          else fail(kNotThisReport);
        },
        done() {
          beside = null;
          if (currentReport() !== shown) return resolve();
          setModel({ file, name: file.name, map });
          resolve();
        },
        failed: (reason) => fail(`${file.name} could not be converted: ${reason}`),
      },
      true,
    );
    beside = { conversion, stopped: resolve };
  });
}
