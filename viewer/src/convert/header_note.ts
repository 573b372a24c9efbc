// Any file that does not begin as a report is converted, as the tool
// converts any file; the page notes when it does not begin with a model's
// header tag, "MD33" or "MD34", stored last character first.
const kModelTags = ["33DM", "43DM"];

export async function headerNote(file: File): Promise<string | null> {
  const head = new Uint8Array(await file.slice(0, 4).arrayBuffer());
  if (kModelTags.includes(String.fromCharCode(...head))) return null;
  return `${file.name} does not begin with a model's header tag (MD33 or MD34): it is converted as the tool converts any file.`;
}
