// Whether a file is a model to convert, by its first bytes: a model begins
// with its header's tag, "MD33" or "MD34", stored last character first. A
// report begins with '<'; anything else is left to the viewer, which
// refuses what is not a report.
const kModelTags = ["33DM", "43DM"];

export async function IsModel(file: File): Promise<boolean> {
  const head = new Uint8Array(await file.slice(0, 4).arrayBuffer());
  const tag = String.fromCharCode(...head);
  return kModelTags.includes(tag);
}
