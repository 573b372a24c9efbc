// Bytes to text, as Chromium shows a report opened from file://. A report
// declares no charset, so Chromium guesses from its first 256 KiB: bytes that
// form UTF-8 (at least one sequence of two or more bytes, none broken) are
// read as UTF-8, anything else as windows-1252; a sequence cut by the end of
// those bytes counts neither way, one cut by the end of the file is broken.
// Its HTML parser then drops U+0000 from text and turns CR LF and lone CR
// into LF; text made by script keeps them, so the viewer applies both
// itself, in the parser's order: line breaks are folded as the bytes are
// read, before NULs are dropped, so CR NUL LF makes two breaks.

// The encodings a reader may choose: the two the fixed rule picks from, and
// the code pages Chromium's own guess lands on for some reports.
export const kEncodings = [
  "windows-1252",
  "utf-8",
  "macintosh",
  "ibm866",
  "gb18030",
  "koi8-u",
  "iso-8859-10",
  "windows-1251",
  "windows-1253",
] as const;
export type Encoding = (typeof kEncodings)[number];

export const kSniffedBytes = 256 * 1024;

// `head` is the file's first bytes, at least kSniffedBytes of them unless
// `whole` (the file ends there).
export function sniffEncoding(head: Uint8Array, whole: boolean): Encoding {
  const bytes = head;
  const end = Math.min(bytes.length, kSniffedBytes);
  let multibyte = false;
  for (let i = 0; i < end; i++) {
    const lead = bytes[i];
    if (lead < 0x80) continue;
    let length: number;
    if (lead >= 0xc2 && lead <= 0xdf) length = 2;
    else if (lead >= 0xe0 && lead <= 0xef) length = 3;
    else if (lead >= 0xf0 && lead <= 0xf4) length = 4;
    else return "windows-1252";
    for (let k = 1; k < length; k++) {
      if (i + k >= end) return multibyte && !(whole && end === bytes.length) ? "utf-8" : "windows-1252";
      const byte = bytes[i + k];
      let low = 0x80;
      let high = 0xbf;
      if (k === 1 && lead === 0xe0) low = 0xa0;
      if (k === 1 && lead === 0xed) high = 0x9f;
      if (k === 1 && lead === 0xf0) low = 0x90;
      if (k === 1 && lead === 0xf4) high = 0x8f;
      if (byte < low || byte > high) return "windows-1252";
    }
    multibyte = true;
    i += length - 1;
  }
  return multibyte ? "utf-8" : "windows-1252";
}

const decoders = new Map<Encoding, TextDecoder>();

function decoder(encoding: Encoding): TextDecoder {
  let made = decoders.get(encoding);
  if (!made) {
    made = new TextDecoder(encoding);
    decoders.set(encoding, made);
  }
  return made;
}

// Bytes [from, to) decoded, markup and all.
export function rawText(bytes: Uint8Array, from: number, to: number, encoding: Encoding): string {
  return decoder(encoding).decode(bytes.subarray(from, to));
}

// What the parser makes of raw text bytes [from, to) (no markup in them).
export function textOfBytes(bytes: Uint8Array, from: number, to: number, encoding: Encoding): string {
  return parsedText(rawText(bytes, from, to, encoding));
}

// Decoded text without markup as the parser leaves it: line breaks folded,
// NULs dropped, the references "&amp;", "&lt;", "&gt;" and numeric ones
// ("&#60;", "&#x41;") replaced by their characters, as Chromium's parser
// replaces them.
export function parsedText(text: string): string {
  if (!/[\0\r&]/.test(text)) return text;
  return text
    .replace(/\r\n?/g, "\n")
    .replace(/\0/g, "")
    .replace(/&(amp|lt|gt|#[0-9]+|#[xX][0-9a-fA-F]+);/g, (_, name: string) => referenced(name));
}

function referenced(name: string): string {
  if (name === "amp") return "&";
  if (name === "lt") return "<";
  if (name === "gt") return ">";
  const hex = name[1] === "x" || name[1] === "X";
  const digits = name.slice(hex ? 2 : 1).replace(/^0+/, "");
  const code = digits.length > 8 ? Infinity : parseInt(digits || "0", hex ? 16 : 10);
  if (code === 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return "\ufffd";
  if (code >= 0x80 && code <= 0x9f) return kControlReplacements.get(code) ?? String.fromCharCode(code);
  return String.fromCodePoint(code);
}

// Bytes of `text` as the report would hold them in this encoding; null when
// the encoding cannot spell it.
export function encodedText(text: string, encoding: Encoding): Uint8Array | null {
  if (encoding === "utf-8") return new TextEncoder().encode(text);
  const table = encodingTable(encoding);
  const bytes: number[] = [];
  for (const character of text) {
    const code = character.codePointAt(0)!;
    if (code < 0x80) {
      bytes.push(code);
      continue;
    }
    const spelled = table.get(character);
    if (spelled === undefined) return null;
    bytes.push(...spelled);
  }
  return Uint8Array.from(bytes);
}

// The bytes of each character beyond ASCII in a legacy encoding, found by
// decoding every byte above 0x7f (and for gb18030 every pair of bytes).
const tables = new Map<Encoding, Map<string, number[]>>();
function encodingTable(encoding: Encoding): Map<string, number[]> {
  let table = tables.get(encoding);
  if (table) return table;
  table = new Map();
  const decoding = new TextDecoder(encoding, { fatal: true });
  const add = (spelled: number[]) => {
    try {
      const character = decoding.decode(Uint8Array.from(spelled));
      if ([...character].length === 1 && !table!.has(character)) table!.set(character, spelled);
    } catch {
      // Bytes that spell nothing on their own.
    }
  };
  if (encoding === "windows-1252") {
    for (const [code, byte] of kWindows1252) table.set(String.fromCharCode(code), [byte]);
    for (let byte = 0xa0; byte <= 0xff; byte++) table.set(String.fromCharCode(byte), [byte]);
  } else if (encoding === "gb18030") {
    for (let lead = 0x81; lead <= 0xfe; lead++) for (let trail = 0x40; trail <= 0xfe; trail++) add([lead, trail]);
    add([0x80]);
  } else {
    for (let byte = 0x80; byte <= 0xff; byte++) add([byte]);
  }
  tables.set(encoding, table);
  return table;
}

// windows-1252 bytes 0x80-0x9f that stand for characters outside Latin-1.
const kWindows1252 = new Map<number, number>();
const kHighCharacters =
  "\u20ac\x81\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\x8d\u017d\x8f" +
  "\x90\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\x9d\u017e\u0178";
for (let i = 0; i < 32; i++) kWindows1252.set(kHighCharacters.charCodeAt(i), 0x80 + i);

// References to C1 controls stand for windows-1252's characters there.
const kControlReplacements = new Map<number, string>();
for (const [character, byte] of kWindows1252) kControlReplacements.set(byte, String.fromCharCode(character));
