// Whether a file is a model to convert or a report to show, by its first
// bytes: a report begins with its outer section's anchor, a model with the
// header's tag, "MD33" or "MD34" stored last character first. A file that is
// neither is taken as a model if its name ends in ".m3" (the tool converts
// any bytes), else as a report, which the viewer refuses if it is not one.
const kReportStart = "<div><a name='a_";
const kModelTags = ["33DM", "43DM"];

export async function IsModel(file: File): Promise<boolean> {
  const head = new Uint8Array(await file.slice(0, kReportStart.length).arrayBuffer());
  const text = String.fromCharCode(...head);
  if (text.startsWith(kReportStart)) return false;
  return kModelTags.some((tag) => text.startsWith(tag)) || /\.m3$/i.test(file.name);
}
