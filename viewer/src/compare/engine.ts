// Compares two reports, DOM-free: pairs their blocks (pairing.ts), then
// reads both once, in step, and tells each block that differs.
import type { Encoding } from "../model/decode";
import { pairRows } from "./pairing";
import type { BlockDifference, CompareEvents } from "./protocol";
import { Side, Tags } from "./table";

export async function compareReports(
  leftBlob: Blob,
  rightBlob: Blob,
  encodings: { left: Encoding | null; right: Encoding | null },
  events: CompareEvents,
): Promise<void> {
  const tags = new Tags();
  const left = new Side("left", leftBlob, encodings.left);
  const right = new Side("right", rightBlob, encodings.right);
  try {
    for (const side of [left, right]) {
      const refused = await side.readTable(tags);
      if (refused !== null) return events.failed(refused);
    }
  } catch (error) {
    return events.failed(error instanceof Error ? error.message : String(error));
  }
  const pairing = pairRows(left.tags.subarray(0, left.rows), right.tags.subarray(0, right.rows));
  const blocks: BlockDifference[] = [];
  let pairs = 0;
  for (let row = 0; row < left.rows; row++) {
    if (pairing.leftToRight[row] >= 0) pairs++;
    else blocks.push(lone("removed", tags.names[left.tags[row]], row, -1));
  }
  for (let row = 0; row < right.rows; row++) {
    if (pairing.rightToLeft[row] < 0) blocks.push(lone("added", tags.names[right.tags[row]], -1, row));
  }
  if (blocks.length > 0) events.blocks(blocks);
  events.progress(1);
  events.done({
    pairing: pairing.by,
    pairs,
    added: blocks.filter((block) => block.kind === "added").length,
    removed: blocks.filter((block) => block.kind === "removed").length,
    changed: 0,
    complete: false,
    stopped: null,
  });
}

function lone(kind: "added" | "removed", tag: string, leftRow: number, rightRow: number): BlockDifference {
  return { kind, tag, leftRow, rightRow, leftSection: null, rightSection: null, differing: 0, lines: [] };
}
