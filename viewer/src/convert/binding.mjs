// The converter module's C interface (src/web/page_entry.cpp), stated once
// for the scripts that run it: the page's worker and the Node runner
// (tools/wasm_quorbel.mjs). The module imports from "page":
//   read_model(offset, at, size) -> bytes copied to `at`, or -1 on a read error
//   report_piece(at, size, position) -> 1 once the piece is taken, 0 if it could not be written
//   message(at, size): whole lines the tool writes to its error stream
//   field_map(at, size): entries of the field map, imported only by the
//     module built with the map (src/report/field_map.h tells its format)
// and exports allocate(size), release(at) and
//   convert(modelSize, nameAt, nameSize) -> 1 if the report is complete.
// Where the handlers may wait (they return promises), the module's calls of
// them suspend the run (JavaScript Promise Integration), and `convert`
// returns a promise.

// `wasi` gives the module's system imports and starts it: { imports, initialize(instance) }.
// With `suspending`, `read` and `piece` may return promises.
export async function instantiateConverter(wasmBytes, wasi, { suspending = false } = {}) {
  let handlers = null;
  let memory = null;
  const bytes = (at, size) => new Uint8Array(memory.buffer, at, size);
  const Wrap = suspending ? (handler) => new WebAssembly.Suspending(handler) : (handler) => handler;
  const page = {
    read_model: Wrap((offset, at, size) => handlers.read(offset, bytes(at, size))),
    report_piece: Wrap((at, size, position) => {
      const taken = handlers.piece(bytes(at, size), position);
      return taken instanceof Promise ? taken.then(Number) : Number(taken);
    }),
    message: (at, size) => handlers.message(bytes(at, size)),
    field_map: (at, size) => handlers.fieldMap?.(bytes(at, size)),
  };
  const { instance } = await WebAssembly.instantiate(wasmBytes, { ...wasi.imports, page });
  wasi.initialize(instance);
  const exports = instance.exports;
  memory = exports.memory;
  const run = suspending ? WebAssembly.promising(exports.convert) : exports.convert;
  return {
    // The handlers and the result are told in binding.d.mts.
    convert(size, name, given) {
      handlers = given;
      const encoded = new TextEncoder().encode(name);
      const nameAt = exports.allocate(encoded.length);
      if (nameAt === 0 && encoded.length !== 0) throw new Error("no memory for the model's name");
      bytes(nameAt, encoded.length).set(encoded);
      const Done = (complete) => {
        exports.release(nameAt);
        return complete !== 0;
      };
      const complete = run(size, nameAt, encoded.length);
      return complete instanceof Promise ? complete.then(Done) : Done(complete);
    },
  };
}
