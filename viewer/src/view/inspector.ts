// The data inspector: where the selection lies (its block, record, label,
// offset and length) and its first bytes read as each type.
import { hexOf, readValues } from "../model/inspect";

// The field that holds the selection, as the report names it.
export interface Place {
  readonly tag: string;
  // Its block's table row; -1 for the reference table itself.
  readonly row: number;
  readonly record: number;
  readonly label: string;
}

export class Inspector {
  constructor(private readonly holder: HTMLElement) {
    this.clear();
  }

  clear(): void {
    const hint = this.holder.ownerDocument.createElement("p");
    hint.className = "inspector-hint";
    hint.textContent = "Select a field in the report or a byte here to see its bytes read as numbers.";
    this.holder.replaceChildren(hint);
  }

  // Shows bytes [modelAt, modelAt + length), `bytes` the model's from
  // modelAt on (up to 4), and the field they are, or why no line shows them.
  show(modelAt: number, length: number, bytes: Uint8Array, place: Place | string): void {
    const document = this.holder.ownerDocument;
    const paragraph = (className: string, text: string) => {
      const element = document.createElement("p");
      element.className = className;
      element.textContent = text;
      return element;
    };
    const where =
      typeof place === "string"
        ? place
        : `${place.tag} ${place.row < 0 ? "(the reference table)" : `#${place.row}`}, ` +
          `record ${place.record}: ${place.label}`;
    const table = document.createElement("table");
    table.createCaption().textContent =
      "Its first bytes, little-endian; f32 as the shortest decimal that reads back as the same float";
    const head = table.createTHead().insertRow();
    for (const name of ["type", "decimal", "hex"]) {
      const cell = document.createElement("th");
      cell.scope = "col";
      cell.textContent = name;
      head.appendChild(cell);
    }
    const body = table.createTBody();
    for (const reading of readValues(bytes)) {
      const row = body.insertRow();
      row.dataset.type = reading.type;
      const name = document.createElement("th");
      name.scope = "row";
      name.textContent = reading.type;
      row.appendChild(name);
      for (const [className, text] of [
        ["decimal", reading.decimal],
        ["hex", reading.hex],
      ]) {
        const cell = row.insertCell();
        cell.className = className;
        cell.textContent = text;
      }
    }
    const extent = `at ${hexOf(modelAt, 1)} (${modelAt}), ${length} byte${length === 1 ? "" : "s"}`;
    this.holder.replaceChildren(paragraph("inspector-place", where), paragraph("inspector-bytes", extent), table);
  }
}
