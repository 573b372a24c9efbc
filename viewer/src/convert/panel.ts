// What the page shows of a conversion above the report: what was converted,
// a note on a file that is not a model's, the button that saves the report,
// what became of a save, and the lines the tool would write to its error
// stream. `data-state` on #conversion is "running", "paused" (waiting for a
// place to save the report) or "done"; `data-complete` is set at the end.
import { kHeldBytes } from "./protocol";

let panel: HTMLElement | null = null;

function element<T extends HTMLElement>(name: string, id: string, parent: HTMLElement): T {
  const made = document.createElement(name) as T;
  made.id = id;
  parent.append(made);
  return made;
}

function build(): HTMLElement {
  panel = document.createElement("div");
  panel.id = "conversion";
  element("span", "conversion-said", panel);
  panel.append(" ");
  const save = element<HTMLButtonElement>("button", "save-report", panel);
  save.type = "button";
  save.textContent = "Save the report…";
  panel.append(" ");
  element("span", "save-said", panel).setAttribute("role", "status");
  element("p", "conversion-note", panel);
  element("pre", "conversion-lines", panel);
  const main = document.querySelector("main");
  if (main) main.before(panel);
  else document.body.prepend(panel);
  return panel;
}

const part = <T extends HTMLElement>(id: string) => panel!.querySelector<T>(`#${id}`)!;

export class ConversionPanel {
  private lines = "";

  constructor(
    private readonly modelName: string,
    note: string | null,
    onSave: () => void,
  ) {
    const shown = panel ?? build();
    shown.dataset.state = "running";
    delete shown.dataset.complete;
    part("conversion-said").textContent = `${modelName}: converting in this page…`;
    part("save-said").textContent = "";
    const save = part<HTMLButtonElement>("save-report");
    save.hidden = false;
    save.disabled = false;
    save.onclick = onSave;
    const noted = part("conversion-note");
    noted.textContent = note ?? "";
    noted.hidden = note === null;
    this.addLines("");
    shown.hidden = false;
  }

  addLines(text: string): void {
    this.lines += text;
    const shown = part("conversion-lines");
    shown.textContent = this.lines;
    shown.hidden = this.lines === "";
  }

  paused(): void {
    panel!.dataset.state = "paused";
    this.saySave(
      `The report passes ${kHeldBytes >> 20} MiB, more than this page keeps in memory: ` +
        "the conversion waits for a place to save it.",
    );
  }

  done(size: number, complete: boolean): void {
    panel!.dataset.state = "done";
    panel!.dataset.complete = String(complete);
    part("conversion-said").textContent =
      `${this.modelName} converted in this page: ${size.toLocaleString("en")} bytes of report` +
      (complete ? "." : ", which stops early.");
  }

  saySave(text: string): void {
    part("save-said").textContent = text;
  }

  // While a save is under way, or once the report exists only in its file.
  allowSave(allowed: boolean, shown = true): void {
    const save = part<HTMLButtonElement>("save-report");
    save.disabled = !allowed;
    save.hidden = !shown;
  }
}

// Once another file is opened.
export function hidePanel(): void {
  if (panel) panel.hidden = true;
}
