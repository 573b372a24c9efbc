// "Model beside it…": offered while a report is shown without its model;
// the model chosen is read beside the report, and a refusal is said.
import { currentModel, onModelChange, openModelBeside } from "../convert/current_model";
import { currentReport, say } from "../show_report";

export function offerModelBeside(): void {
  const input = document.getElementById("model-open") as HTMLInputElement;
  const label = input.closest("label")!;
  const root = document.documentElement;
  const update = () => {
    const input = currentReport()?.input;
    label.hidden = !(input && "file" in input && !currentModel() && root.dataset.state === "ready");
  };
  onModelChange(update);
  new MutationObserver(update).observe(root, { attributes: true, attributeFilter: ["data-state"] });
  input.addEventListener("change", () => {
    const file = input.files?.[0];
    input.value = "";
    if (!file) return;
    say("");
    openModelBeside(file).catch((error: unknown) => say(error instanceof Error ? error.message : String(error)));
  });
  update();
}
