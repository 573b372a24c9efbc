// Byte searching over parts of the report.

export const kLt = 0x3c; // '<'
export const kGt = 0x3e; // '>'
export const kAmp = 0x26; // '&'
export const kReturn = 0x0d;
export const kNewline = 0x0a;
const kSemicolon = 0x3b; // ';'

// The longest character reference a cut must not split: "&#x10ffff;".
const kLongestReference = 10;

export function ascii(text: string): Uint8Array {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return bytes;
}

// True when `pattern` stands in `bytes` at `at`.
export function bytesAt(bytes: Uint8Array, at: number, pattern: Uint8Array): boolean {
  if (at < 0 || at + pattern.length > bytes.length) return false;
  for (let i = 0; i < pattern.length; i++) if (bytes[at + i] !== pattern[i]) return false;
  return true;
}

// ASCII letters folded to lower case, every other byte kept.
const kFolded = Uint8Array.from({ length: 256 }, (_, byte) => (byte >= 0x41 && byte <= 0x5a ? byte + 0x20 : byte));

// Finds `pattern` in bytes[from, to) by Boyer-Moore-Horspool: the report's
// data bytes rarely occur in markup, so most steps skip the whole pattern.
// With `ignoreCase`, ASCII letters match in either case.
export class Finder {
  private readonly skip = new Int32Array(256);
  private readonly pattern: Uint8Array;
  private readonly fold: Uint8Array | null;

  constructor(pattern: Uint8Array, ignoreCase = false) {
    this.fold = ignoreCase ? kFolded : null;
    this.pattern = ignoreCase ? pattern.map((byte) => kFolded[byte]) : pattern;
    const last = pattern.length - 1;
    this.skip.fill(pattern.length);
    for (let i = 0; i < last; i++) {
      const byte = this.pattern[i];
      this.skip[byte] = last - i;
      if (ignoreCase && byte >= 0x61 && byte <= 0x7a) this.skip[byte - 0x20] = last - i;
    }
  }

  get length(): number {
    return this.pattern.length;
  }

  // The first position at or after `from` where the pattern starts and ends
  // before `to`, or -1.
  next(bytes: Uint8Array, from: number, to = bytes.length): number {
    const pattern = this.pattern;
    const length = pattern.length;
    if (length === 0) return -1;
    const fold = this.fold;
    if (length === 1 && !fold) {
      const at = bytes.indexOf(pattern[0], from);
      return at >= 0 && at < to ? at : -1;
    }
    const last = length - 1;
    const final = pattern[last];
    const skip = this.skip;
    for (let at = from; at + length <= to;) {
      const byte = bytes[at + last];
      if ((fold ? fold[byte] : byte) === final) {
        let i = last - 1;
        if (fold) while (i >= 0 && fold[bytes[at + i]] === pattern[i]) i--;
        else while (i >= 0 && bytes[at + i] === pattern[i]) i--;
        if (i < 0) return at;
      }
      at += skip[byte];
    }
    return -1;
  }
}

// The first '<' in bytes[from, to), or `to`.
export function nextTagStart(bytes: Uint8Array, from: number, to: number): number {
  const at = bytes.indexOf(kLt, from);
  return at < 0 || at > to ? to : at;
}

// True when `at` is inside a character reference ("&amp;", "&#60;"...).
export function inReference(bytes: Uint8Array, at: number): boolean {
  for (let back = 1; back < kLongestReference && at - back >= 0; back++) {
    const byte = bytes[at - back];
    if (byte === kSemicolon || byte === kLt || byte === kGt) return false;
    if (byte === kAmp) return true;
  }
  return false;
}
