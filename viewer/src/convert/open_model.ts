// The viewer's way in for models: the model is converted, with the progress
// bar, then its report is shown as an opened report is, with the
// conversion's lines and the save link above it.
import { ConvertModel } from "./converter";
import { ClearConversion, ShowConversion } from "./panel";

export { IsModel } from "./kind";
export { ClearConversion };

export async function OpenModel(file: File, progress: HTMLProgressElement,
                                show: (report: Uint8Array, name: string) => void): Promise<void> {
  // The marks time the conversion and the showing for the benchmark.
  performance.mark("convert-start");
  const conversion = await ConvertModel(file, (fraction) => (progress.value = fraction));
  performance.mark("convert-end");
  ShowConversion(file.name, conversion);
  // A run can stop before the report's first byte; the lines say why.
  if (conversion.report.length === 0) throw new Error("its report is empty.");
  show(conversion.report, file.name);
}
