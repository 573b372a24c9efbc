// Builds the DOM of one piece from the report's fixed grammar, as Chromium's
// parser would build it: only the report's own elements and attributes, made
// with createElement and createTextNode. A stray end tag is ignored, "</br>"
// makes a <br>, an element left open closes at the piece's end (a piece that
// starts inside a span opens one again). Bytes that fit no token of the
// grammar are shown as text and reported.
import { ascii, bytesAt, kGt, nextTagStart } from "../model/bytes";
import { Encoding, textOfBytes } from "../model/decode";
import { kLongestTag } from "../model/pieces";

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
  [ascii("<b>"), "b", true],
  [ascii("</b>"), "b", false],
  [ascii("<span>"), "span", true],
  [ascii("</span>"), "span", false],
  [ascii("<h3>"), "h3", true],
  [ascii("</h3>"), "h3", false],
  [ascii("<div>"), "div", true],
  [ascii("</div>"), "div", false],
  [ascii("</a>"), "a", false],
];
const kBreak = ascii("</br>");
const kDiv = ascii("<div>");
const kLinkName = /^<a name='((?:a_[0-9a-f]{1,8})|(?:i_[0-9]{1,10}))'>$/;
const kLinkHref = /^<a href='(#(?:a_[0-9a-f]{1,8}|i_[0-9]{1,10}|id_[0-9a-f]{1,8}))'>$/;
const kSpecial = new Set(["div", "h3"]);

// Elements open at once, at most, as in Chromium's parser: deeper ones are
// placed beside the deepest.
const kDeepest = 512;

export interface PieceBytes {
  // The piece's bytes and the report's offset of the first.
  readonly bytes: Uint8Array;
  readonly base: number;
  // The piece begins with the section's own "<div>", which the container
  // stands for.
  readonly opensSection: boolean;
  // The piece starts inside a span.
  readonly inSpan: boolean;
  // The piece ends the file: a tag cut there shows nothing, as in Chromium.
  readonly atEnd: boolean;
  readonly encoding: Encoding;
}

// Appends the piece to `container`.
export function buildPiece(container: HTMLElement, piece: PieceBytes): BuiltPiece {
  const { bytes, base, opensSection, inSpan, encoding } = piece;
  const from = 0;
  const to = bytes.length;
  const document = container.ownerDocument;
  const texts: TextSpan[] = [];
  let strange = -1;
  const open: HTMLElement[] = [container];
  const current = () => open[open.length - 1];
  const push = (element: HTMLElement) => {
    if (open.length > kDeepest) open.pop();
    current().appendChild(element);
    open.push(element);
  };
  const close = (name: string) => {
    for (let i = open.length - 1; i > 0; i--) {
      const element = open[i];
      if (element.localName === name) {
        open.length = i;
        return;
      }
      if (kSpecial.has(element.localName)) return;
    }
  };
  const addText = (textFrom: number, textTo: number) => {
    if (textFrom >= textTo) return;
    const text = textOfBytes(bytes, textFrom, textTo, encoding);
    if (text.length === 0) return;
    const node = document.createTextNode(text);
    current().appendChild(node);
    texts.push({ node, from: base + textFrom, to: base + textTo });
  };
  if (inSpan) push(document.createElement("span"));
  const at0 = opensSection && bytesAt(bytes, from, kDiv) ? from + kDiv.length : from;
  let at = at0;
  let textFrom = at0;
  while (at < to) {
    const tag = nextTagStart(bytes, at, to);
    if (tag >= to) break;
    const closing = bytes.subarray(tag, Math.min(to, tag + kLongestTag)).indexOf(kGt);
    if (closing < 0) {
      if (
        piece.atEnd &&
        tag + kLongestTag > to &&
        /^<\/?[a-zA-Z]/.test(String.fromCharCode(...bytes.subarray(tag, tag + 3)))
      ) {
        addText(textFrom, tag);
        return { texts, strange: base + tag };
      }
      if (strange < 0) strange = base + tag;
      at = tag + 1;
      continue;
    }
    const tagEnd = tag + closing + 1;
    const element = elementOf(bytes, tag, tagEnd, document);
    if (element === undefined) {
      if (strange < 0) strange = base + tag;
      at = tag + 1;
      continue;
    }
    addText(textFrom, tag);
    if (element === "br") current().appendChild(document.createElement("br"));
    else if (typeof element === "string") close(element);
    else push(element);
    at = textFrom = tagEnd;
  }
  addText(textFrom, to);
  return { texts, strange };
}

// An element to open, a name to close, "br", or undefined for no token.
function elementOf(
  bytes: Uint8Array,
  tag: number,
  tagEnd: number,
  document: Document,
): HTMLElement | string | undefined {
  for (const [text, name, opens] of kPlainTags) {
    if (text.length === tagEnd - tag && bytesAt(bytes, tag, text)) {
      if (!opens) return name;
      return document.createElement(name);
    }
  }
  if (kBreak.length === tagEnd - tag && bytesAt(bytes, tag, kBreak)) return "br";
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
