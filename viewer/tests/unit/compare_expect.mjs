// The compare's differences as the tests write them out by hand: blocks and
// lines without their spans, which the cases check on their own.
export const changed = (tag, leftRow, rightRow, differing, lines) => ({
  kind: "changed",
  tag,
  leftRow,
  rightRow,
  differing,
  lines,
});
export const line = (label, record, leftText, rightText, elements = [], elementsDiffering = 0) => ({
  label,
  record,
  leftText,
  rightText,
  elements,
  elementsDiffering,
});
export const shape = (blocks) =>
  blocks.map(({ kind, tag, leftRow, rightRow, differing, lines }) => ({
    kind,
    tag,
    leftRow,
    rightRow,
    differing,
    lines: lines.map(({ label, record, leftText, rightText, elements, elementsDiffering }) => ({
      label,
      record,
      leftText,
      rightText,
      elements: elements.map(({ index, leftText, rightText }) => ({ index, leftText, rightText })),
      elementsDiffering,
    })),
  }));
