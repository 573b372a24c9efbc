// The data inspector's readings of the bytes at a selection, and the text of
// the hex pane's rows; DOM-free. Values are little-endian, as the model
// stores them. A hex column shows the stored bits (two's complement for the
// signed types, the IEEE 754 bits for f32).

export interface Reading {
  readonly type: string;
  readonly decimal: string;
  readonly hex: string;
}

// What a type reads where the model has fewer bytes left than it needs.
const kNoValue = "—";

const kTypes: readonly { type: string; size: number; read(view: DataView): number }[] = [
  { type: "u8", size: 1, read: (view) => view.getUint8(0) },
  { type: "i8", size: 1, read: (view) => view.getInt8(0) },
  { type: "u16", size: 2, read: (view) => view.getUint16(0, true) },
  { type: "i16", size: 2, read: (view) => view.getInt16(0, true) },
  { type: "u32", size: 4, read: (view) => view.getUint32(0, true) },
  { type: "i32", size: 4, read: (view) => view.getInt32(0, true) },
  { type: "f32", size: 4, read: (view) => view.getFloat32(0, true) },
];

// The readings of `bytes`, the model's bytes from the selection's first on
// (at most 4 are used; fewer where the model ends).
export function readValues(bytes: Uint8Array): Reading[] {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  return kTypes.map(({ type, size, read }) => {
    if (bytes.length < size) return { type, decimal: kNoValue, hex: kNoValue };
    const bits = size === 1 ? view.getUint8(0) : size === 2 ? view.getUint16(0, true) : view.getUint32(0, true);
    const value = read(view);
    return { type, decimal: type === "f32" ? floatText(value) : String(value), hex: hexOf(bits, 2 * size) };
  });
}

// The shortest decimal that reads back as the same 32-bit float: the
// fewest significant digits (1 to 9, which always suffice) that round-trip
// through Math.fround.
function floatText(value: number): string {
  if (!Number.isFinite(value) || value === 0) return Object.is(value, -0) ? "-0" : String(value);
  for (let digits = 1; digits < 9; digits++) {
    const near = Number(value.toPrecision(digits));
    if (Math.fround(near) === value) return String(near);
  }
  return String(Number(value.toPrecision(9)));
}

export function hexOf(value: number, digits: number): string {
  return `0x${value.toString(16).padStart(digits, "0")}`;
}

// A row's offset: 8 hex digits, more past 4 GiB.
export function offsetText(offset: number): string {
  return offset.toString(16).padStart(8, "0");
}

export function byteText(byte: number): string {
  return byte.toString(16).padStart(2, "0");
}

// A byte as the character column shows it: printable ASCII, else ".".
export function charText(byte: number): string {
  return byte >= 0x20 && byte < 0x7f ? String.fromCharCode(byte) : ".";
}
