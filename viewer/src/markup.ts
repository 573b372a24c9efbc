// Builds the DOM of one piece from the report's fixed grammar, as Chromium's
// parser would build it: only the report's own elements and attributes, made
// with createElement and createTextNode. A stray end tag is ignored, "</br>"
// makes a <br>, an element left open closes at the piece's end (a piece that
// starts inside a span opens one again). Bytes that fit no token of the
// grammar are shown as text and reported.
import { Ascii, BytesAt, kGt, NextTagStart } from "./bytes";
import { Encoding, TextOfBytes } from "./decode";

export interface TextSpan {
  readonly node: Text;
  readonly from: number;
  readonly to: number;
}

export interface BuiltPiece {
  readonly texts: TextSpan[];
  // Offset of the first byte that fits no token, or -1.
  readonly strange: number;
}

const kPlainTags: [Uint8Array, string, boolean][] = [
  [Ascii("<b>"), "b", true], [Ascii("</b>"), "b", false],
  [Ascii("<span>"), "span", true], [Ascii("</span>"), "span", false],
  [Ascii("<h3>"), "h3", true], [Ascii("</h3>"), "h3", false],
  [Ascii("<div>"), "div", true], [Ascii("</div>"), "div", false],
  [Ascii("</a>"), "a", false],
];
const kBreak = Ascii("</br>");
const kDiv = Ascii("<div>");
const kLinkName = /^<a name='((?:a_[0-9a-f]{1,8})|(?:i_[0-9]{1,10}))'>$/;
const kLinkHref = /^<a href='(#(?:a_[0-9a-f]{1,8}|i_[0-9]{1,10}|id_[0-9a-f]{1,8}))'>$/;
const kLongestTag = 40;
const kSpecial = new Set(["div", "h3"]);

// Appends the piece bytes[from, to) to `container`. `opensSection` when the
// piece begins with the section's own "<div>", which the container stands
// for; `inSpan` when it starts inside a span.
export function BuildPiece(container: HTMLElement, bytes: Uint8Array, from: number, to: number,
                           opensSection: boolean, inSpan: boolean, encoding: Encoding): BuiltPiece {
  const document = container.ownerDocument;
  const texts: TextSpan[] = [];
  let strange = -1;
  const open: HTMLElement[] = [container];
  const Current = () => open[open.length - 1];
  const Push = (element: HTMLElement) => {
    Current().appendChild(element);
    open.push(element);
  };
  const Close = (name: string) => {
    for (let i = open.length - 1; i > 0; i--) {
      const element = open[i];
      if (element.localName === name) {
        open.length = i;
        return;
      }
      if (kSpecial.has(element.localName)) return;
    }
  };
  const AddText = (textFrom: number, textTo: number) => {
    if (textFrom >= textTo) return;
    const text = TextOfBytes(bytes, textFrom, textTo, encoding);
    if (text.length === 0) return;
    const node = document.createTextNode(text);
    Current().appendChild(node);
    texts.push({ node, from: textFrom, to: textTo });
  };
  if (inSpan) Push(document.createElement("span"));
  const at0 = opensSection && BytesAt(bytes, from, kDiv) ? from + kDiv.length : from;
  let at = at0;
  let textFrom = at0;
  while (at < to) {
    const tag = NextTagStart(bytes, at, to);
    if (tag >= to) break;
    const close = bytes.subarray(tag, Math.min(to, tag + kLongestTag)).indexOf(kGt);
    if (close < 0) {
      if (strange < 0) strange = tag;
      at = tag + 1;
      continue;
    }
    const tagEnd = tag + close + 1;
    const element = Element(bytes, tag, tagEnd, document);
    if (element === undefined) {
      if (strange < 0) strange = tag;
      at = tag + 1;
      continue;
    }
    AddText(textFrom, tag);
    if (element === "br") Current().appendChild(document.createElement("br"));
    else if (typeof element === "string") Close(element);
    else Push(element);
    at = textFrom = tagEnd;
  }
  AddText(textFrom, to);
  return { texts, strange };
}

// An element to open, a name to close, "br", or undefined for no token.
function Element(bytes: Uint8Array, tag: number, tagEnd: number, document: Document):
    HTMLElement | string | undefined {
  for (const [text, name, opens] of kPlainTags) {
    if (text.length === tagEnd - tag && BytesAt(bytes, tag, text)) {
      if (!opens) return name;
      return document.createElement(name);
    }
  }
  if (kBreak.length === tagEnd - tag && BytesAt(bytes, tag, kBreak)) return "br";
  const markup = String.fromCharCode(...bytes.subarray(tag, tagEnd));
  const name = kLinkName.exec(markup);
  if (name) {
    const anchor = document.createElement("a");
    anchor.setAttribute("name", name[1]);
    return anchor;
  }
  const href = kLinkHref.exec(markup);
  if (href) {
    const anchor = document.createElement("a");
    anchor.setAttribute("href", href[1]);
    return anchor;
  }
  return undefined;
}
