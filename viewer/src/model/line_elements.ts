// The elements of an array line's value as the viewer shows it. A
// primitive array "{e0, e1, (a, b), [..], }" splits at the ", " that stand
// outside brackets; a group of words "{w0 w1 }" (its "{" may be left out,
// as the label holds it) splits at its blanks. A one-character element
// (a U8__ byte shown as itself) may be a bracket, a comma, a blank or a
// "}": a bracket opens only where an element begins and is not followed by
// ", ", and "}" closes the value only where it is not followed by ",".

const kComma = 0x2c;
const kBlank = 0x20;
const kOpenBrace = 0x7b;
const kCloseBrace = 0x7d;
const isOpening = (code: number) => code === 0x28 || code === 0x5b || code === kOpenBrace;
const isClosing = (code: number) => code === 0x29 || code === 0x5d || code === kCloseBrace;
const isBracket = (code: number) => isOpening(code) || isClosing(code);

// Fed the value's text (or its bytes, in any encoding that keeps ASCII as
// itself) in parts; tells each element's [from, to), counted from the
// first part's start, as soon as it is known.
export class ElementSplitter {
  private at = 0;
  private begun = false;
  private from = -1; // the element being read began here, -1 between elements
  private depth = 0;
  private justOpened = false;
  private comma = -1; // a "," at depth 0 that may end the element
  private closedAt = -1; // a "}" that may close the value
  private closed = false;
  // The next elements not to tell, only to count: a pass that wants one
  // element in many reads on at the speed of the fast path below.
  skipping = 0;

  constructor(private readonly group: boolean) {}

  push(part: string | Uint8Array, found: (from: number, to: number) => void): void {
    const codes =
      typeof part === "string" ? Uint16Array.from({ length: part.length }, (_, i) => part.charCodeAt(i)) : part;
    const length = codes.length;
    for (let i = 0; i < length && !this.closed;) {
      // Between elements, any character followed by ", " is an element of
      // its own (a U8__ byte): the most common array, read three at a time.
      if (this.from < 0 && this.begun && this.depth === 0 && this.closedAt < 0 && !this.group) {
        while (i + 2 < length && codes[i + 1] === kComma && codes[i + 2] === kBlank) {
          if (this.skipping > 0) this.skipping--;
          else found(this.at, this.at + 1);
          this.at += 3;
          i += 3;
        }
        if (i >= length) break;
      }
      // Inside an element only one kind of byte can matter: run to it.
      if (this.from >= 0 && this.comma < 0 && this.closedAt < 0 && !this.justOpened) {
        let next: number;
        if (this.group) next = codes.indexOf(kBlank, i);
        else if (this.depth === 0) next = codes.indexOf(kComma, i);
        else for (next = i; next < length && !isBracket(codes[next]); next++);
        if (next < 0) next = length;
        this.at += next - i;
        i = next;
        if (i >= length) break;
      }
      this.step(codes[i++], found);
    }
  }

  // Reads on from `at` (counted as the parts are), between two elements.
  restart(at: number): void {
    Object.assign(this, {
      at,
      begun: true,
      from: -1,
      depth: 0,
      justOpened: false,
      comma: -1,
      closedAt: -1,
      closed: false,
    });
  }

  // Takes the state of `other`, which read the same bytes `shift` earlier.
  copy(other: ElementSplitter, shift: number): void {
    const moved = (at: number) => (at >= 0 ? at + shift : at);
    this.at = other.at + shift;
    this.begun = other.begun;
    this.from = moved(other.from);
    this.depth = other.depth;
    this.justOpened = other.justOpened;
    this.comma = moved(other.comma);
    this.closedAt = moved(other.closedAt);
    this.closed = other.closed;
  }

  // True once the value's closing "}" has been read and what follows it.
  get done(): boolean {
    return this.closed;
  }

  // Where the value ends, past its closing "}", once `done`; else -1.
  get valueEnd(): number {
    return this.closed && this.closedAt >= 0 ? this.closedAt + 1 : -1;
  }

  // The value ended: an element still open (a value cut short) ends there.
  end(found: (from: number, to: number) => void): void {
    if (!this.closed && this.closedAt < 0 && this.from >= 0) {
      this.tell(found, this.from, this.comma >= 0 ? this.comma : this.at);
    }
    this.closed = true;
  }

  private tell(found: (from: number, to: number) => void, from: number, to: number): void {
    if (this.skipping > 0) this.skipping--;
    else found(from, to);
  }

  private step(code: number, found: (from: number, to: number) => void): void {
    const at = this.at++;
    if (this.closed) return;
    if (!this.begun) {
      this.begun = true;
      if (code === kOpenBrace) return;
    }
    if (this.group) {
      if (this.closedAt >= 0) {
        this.closed = true;
        return;
      }
      if (this.from < 0) {
        if (code === kCloseBrace) this.closedAt = at;
        else if (code !== kBlank) this.from = at;
      } else if (code === kBlank) {
        this.tell(found, this.from, at);
        this.from = -1;
      }
      return;
    }
    if (this.closedAt >= 0) {
      // "}" followed by "," was an element; followed by anything else, it closed the value.
      if (code !== kComma) {
        this.closed = true;
        return;
      }
      this.closedAt = -1;
      this.from = at - 1;
    }
    if (this.from < 0) {
      if (code === kCloseBrace) {
        this.closedAt = at;
        return;
      }
      this.from = at;
      if (isOpening(code)) {
        this.depth = 1;
        this.justOpened = true;
      }
      return;
    }
    if (this.depth > 0) {
      if (this.justOpened && code === kComma) {
        // "(, ": the bracket was an element of its own.
        this.depth = 0;
      } else {
        this.justOpened = false;
        if (isOpening(code)) this.depth++;
        else if (isClosing(code)) this.depth--;
        return;
      }
    }
    this.justOpened = false;
    if (this.comma >= 0) {
      if (code === kBlank) {
        this.tell(found, this.from, this.comma);
        this.from = -1;
        this.comma = -1;
        return;
      }
      this.comma = -1;
    }
    if (code === kComma) this.comma = at;
  }
}

// A value's text is a group of words unless it ends as an array does.
function isGroup(text: string): boolean {
  const end = text.trimEnd();
  return !(end.endsWith(", }") || end === "{}");
}

// The elements of a whole value's text.
export function elementSpans(text: string): [number, number][] {
  const spans: [number, number][] = [];
  const splitter = new ElementSplitter(isGroup(text));
  const found = (from: number, to: number) => void spans.push([from, to]);
  splitter.push(text, found);
  splitter.end(found);
  return spans;
}
