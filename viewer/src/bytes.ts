// Byte searching over the report held in memory.

export const kLt = 0x3c; // '<'
export const kGt = 0x3e; // '>'
export const kAmp = 0x26; // '&'
export const kReturn = 0x0d;
const kSemicolon = 0x3b; // ';'

export function Ascii(text: string): Uint8Array {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return bytes;
}

// True when `pattern` stands in `bytes` at `at`.
export function BytesAt(bytes: Uint8Array, at: number, pattern: Uint8Array): boolean {
  if (at < 0 || at + pattern.length > bytes.length) return false;
  for (let i = 0; i < pattern.length; i++) if (bytes[at + i] !== pattern[i]) return false;
  return true;
}

// Finds `pattern` in bytes[from, to) by Boyer-Moore-Horspool: the report's
// data bytes rarely occur in markup, so most steps skip the whole pattern.
export class Finder {
  private readonly skip = new Int32Array(256);
  constructor(readonly pattern: Uint8Array) {
    const last = pattern.length - 1;
    this.skip.fill(pattern.length);
    for (let i = 0; i < last; i++) this.skip[pattern[i]] = last - i;
  }

  // The first position at or after `from` where the pattern starts and ends
  // before `to`, or -1.
  Next(bytes: Uint8Array, from: number, to = bytes.length): number {
    const pattern = this.pattern;
    const length = pattern.length;
    if (length === 0) return -1;
    if (length === 1) {
      const at = bytes.indexOf(pattern[0], from);
      return at >= 0 && at < to ? at : -1;
    }
    const last = length - 1;
    const final = pattern[last];
    const skip = this.skip;
    for (let at = from; at + length <= to; ) {
      const byte = bytes[at + last];
      if (byte === final) {
        let i = last - 1;
        while (i >= 0 && bytes[at + i] === pattern[i]) i--;
        if (i < 0) return at;
      }
      at += skip[byte];
    }
    return -1;
  }
}

// The first '<' in bytes[from, to), or `to`.
export function NextTagStart(bytes: Uint8Array, from: number, to: number): number {
  const at = bytes.indexOf(kLt, from);
  return at < 0 || at > to ? to : at;
}

// True when `at` is inside "&amp;", "&lt;" or "&gt;".
export function InReference(bytes: Uint8Array, at: number): boolean {
  for (let back = 1; back <= 4 && at - back >= 0; back++) {
    const byte = bytes[at - back];
    if (byte === kSemicolon) return false;
    if (byte === kAmp) return true;
  }
  return false;
}
