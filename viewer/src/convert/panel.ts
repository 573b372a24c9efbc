// What the page shows of a conversion above the report: the lines the tool
// would write to its error stream, and a link that saves the report as the
// tool writes it.
import { CancelConversion, type Conversion } from "./converter";

let panel: HTMLElement | null = null;
let savedUrl: string | null = null;

function Panel(): HTMLElement {
  if (panel) return panel;
  panel = document.createElement("div");
  panel.id = "conversion";
  const said = document.createElement("span");
  said.id = "conversion-said";
  const save = document.createElement("a");
  save.id = "save-report";
  save.textContent = "Save the report";
  const lines = document.createElement("pre");
  lines.id = "conversion-lines";
  panel.append(said, " ", save, lines);
  document.querySelector("main")!.before(panel);
  return panel;
}

// "sample.m3" is saved as "sample.html".
function ReportName(modelName: string): string {
  return `${modelName.replace(/\.m3$/i, "")}.html`;
}

export function ShowConversion(modelName: string, conversion: Conversion): void {
  const shown = Panel();
  Forget();
  // The report is copied into a Blob only when it is saved, not to hold it
  // twice meanwhile; the link then goes to that Blob.
  const save = shown.querySelector<HTMLAnchorElement>("#save-report")!;
  save.href = "#save";
  save.download = ReportName(modelName);
  save.onclick = () => {
    savedUrl ??= URL.createObjectURL(new Blob([conversion.report], { type: "text/html" }));
    save.href = savedUrl;
  };
  shown.querySelector("#conversion-said")!.textContent =
    `${modelName} converted in this page: ${conversion.report.length.toLocaleString("en")} bytes of report` +
    (conversion.complete ? "." : ", which stops early.");
  const lines = shown.querySelector<HTMLElement>("#conversion-lines")!;
  lines.textContent = conversion.lines;
  lines.hidden = conversion.lines === "";
  shown.dataset.complete = String(conversion.complete);
  shown.hidden = false;
}

function Forget(): void {
  if (savedUrl) URL.revokeObjectURL(savedUrl);
  savedUrl = null;
}

// Once another file is opened: the conversion under way, if any, is dropped.
export function ClearConversion(): void {
  CancelConversion();
  Forget();
  if (panel) panel.hidden = true;
}
