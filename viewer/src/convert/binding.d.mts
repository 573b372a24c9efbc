// The types of binding.mjs. `Suspending` says whether the handlers may wait.
type MayWait<T, Suspending extends boolean> = Suspending extends true ? T | Promise<T> : T;

export interface ConverterWasi {
  imports: WebAssembly.Imports;
  initialize(instance: WebAssembly.Instance): void;
}

export interface ConverterHandlers<Suspending extends boolean> {
  // Copies the model's bytes from `offset` into `destination`, as many as
  // fit and the model holds; returns how many, or -1 if it cannot.
  read(offset: number, destination: Uint8Array<ArrayBuffer>): MayWait<number, Suspending>;
  // Takes a piece of the report, which lies in the module's memory: what is
  // kept must be copied. Returns false if it could not be written. `position`
  // is how far the run has read into the model.
  piece(bytes: Uint8Array<ArrayBuffer>, position: number): MayWait<boolean, Suspending>;
  // Whole lines that the tool writes to its error stream, in UTF-8.
  message(bytes: Uint8Array<ArrayBuffer>): void;
  // Entries of the field map, from the module built with it; what is kept
  // must be copied.
  fieldMap?(bytes: Uint8Array<ArrayBuffer>): void;
}

export interface Converter<Suspending extends boolean> {
  // Converts a model of `size` bytes; the read error names it `name`.
  // Returns whether the report is complete.
  convert(
    size: number,
    name: string,
    handlers: ConverterHandlers<Suspending>,
  ): Suspending extends true ? Promise<boolean> : boolean;
}

export function instantiateConverter(
  wasmBytes: BufferSource,
  wasi: ConverterWasi,
  options: { suspending: true },
): Promise<Converter<true>>;
export function instantiateConverter(
  wasmBytes: BufferSource,
  wasi: ConverterWasi,
  options?: { suspending?: false },
): Promise<Converter<false>>;
export function instantiateConverter(
  wasmBytes: BufferSource,
  wasi: ConverterWasi,
  options: { suspending: boolean },
): Promise<Converter<boolean>>;
