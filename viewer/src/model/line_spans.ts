// Where each element of an array line lies among the report's bytes of the
// line: a group line (form 4) "<b>label = {</b>" then its words, a primitive
// array (form 5) "<span>{" then its elements; split as line_elements.ts
// splits a value. An element of one byte shows as itself or as its
// character reference (&amp; &lt; &gt;), which holds no ", " or blank.
import { ascii, bytesAt } from "./bytes";
import { ElementSplitter } from "./line_elements";

// Bytes [from, to) of the line, counted from its first byte.
export interface ElementSpan {
  readonly from: number;
  readonly to: number;
}

export const kWordsForm = 4;
export const kElementsForm = 5;
const kWordsValue = ascii("</b>");
const kElementsValue = ascii("<span>");

// Fed a line's bytes in parts, from its first on, tells each element's span
// as soon as it is known; a line of any length is read a part at a time.
export class LineElements {
  private readonly mark: Uint8Array | null;
  private readonly splitter: ElementSplitter;
  // The bytes read before the value's mark is found, and where the value begins.
  private head = new Uint8Array(0);
  private start = -1;

  constructor(form: number) {
    this.mark = form === kWordsForm ? kWordsValue : form === kElementsForm ? kElementsValue : null;
    this.splitter = new ElementSplitter(form === kWordsForm);
  }

  push(part: Uint8Array, found: (span: ElementSpan) => void): void {
    if (!this.mark) return;
    const tell = (from: number, to: number) => found({ from: this.start + from, to: this.start + to });
    if (this.start >= 0) return this.splitter.push(part, tell);
    const head = new Uint8Array(this.head.length + part.length);
    head.set(this.head);
    head.set(part, this.head.length);
    const at = indexOf(head, this.mark);
    if (at < 0) {
      this.head = head;
      return;
    }
    this.start = at + this.mark.length;
    this.head = new Uint8Array(0);
    this.splitter.push(head.subarray(this.start), tell);
  }

  // The line's last bytes were pushed.
  end(found: (span: ElementSpan) => void): void {
    if (this.start >= 0) this.splitter.end((from, to) => found({ from: this.start + from, to: this.start + to }));
  }
}

function indexOf(bytes: Uint8Array, pattern: Uint8Array): number {
  for (let at = bytes.indexOf(pattern[0]); at >= 0; at = bytes.indexOf(pattern[0], at + 1)) {
    if (bytesAt(bytes, at, pattern)) return at;
  }
  return -1;
}
