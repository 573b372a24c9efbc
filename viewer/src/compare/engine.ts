// Compares two reports, DOM-free: reads both tables, pairs their blocks
// (pairing.ts), then reads the sections of both once, in step, and tells
// each block that differs, in left table order (an added block where it
// falls on the right), in batches as they are found.
import type { Encoding } from "../model/decode";
import { type Pairing, pairRows } from "./pairing";
import type { BlockDifference, CompareEvents, CompareSummary, LineDifference, Span } from "./protocol";
import type { Places } from "./lines";
import { LineCompare, type LinesCompared, readSectionHeading, skipSection } from "./sections";
import { Side, Tags } from "./table";

// Blocks are told at least this often, and progress at most this often.
const kBatchMs = 50;
const kBatchBlocks = 256;

// Tokens that stand for a row or a block, never text of a report's: a
// paired row by its left number, any other by its side and number.
function placesOf(side: Side, toLeft: (row: number) => number, mine: string): Places {
  const row = (index: number) => {
    if (index >= side.rows) return `\x01x${index}\x01`;
    const paired = toLeft(index);
    return paired >= 0 ? `\x01${paired}\x01` : `\x01${mine}${index}\x01`;
  };
  return {
    row,
    block(offset) {
      if (offset === side.tableOffset) return "\x01t\x01";
      const index = side.rowAt(offset);
      return index < 0 ? `\x01o${offset}\x01` : `a${row(index)}`;
    },
  };
}

function sameNumbers(left: Side, right: Side, pairing: Pairing): boolean {
  if (pairing.by !== "index" || left.rows !== right.rows || left.claimed !== right.claimed) return false;
  if (left.tableOffset !== right.tableOffset) return false;
  for (let i = 0; i < left.rows; i++) if (left.offsets[i] !== right.offsets[i]) return false;
  return true;
}

const headingText = (side: Side, tags: Tags, row: number) =>
  `${tags.names[side.tags[row]]}-${side.versions[row]} [${side.counts[row]}]`;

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
    const pairing = pairRows(left.tags.subarray(0, left.rows), right.tags.subarray(0, right.rows));
    const run = new Run(left, right, tags, pairing, events);
    await (pairing.ordered ? run.inStep() : run.byPlace());
    events.done(run.summary());
  } catch (error) {
    events.failed(error instanceof Error ? error.message : String(error));
  }
}

class Run {
  private readonly compare: LineCompare;
  private batch: BlockDifference[] = [];
  private told = Date.now();
  private pairs = 0;
  private added = 0;
  private removed = 0;
  private changed = 0;

  constructor(
    private readonly left: Side,
    private readonly right: Side,
    private readonly tags: Tags,
    private readonly pairing: Pairing,
    private readonly events: CompareEvents,
  ) {
    this.compare = new LineCompare(
      left,
      right,
      placesOf(left, (row) => (pairing.leftToRight[row] >= 0 ? row : -1), "l"),
      placesOf(right, (row) => pairing.rightToLeft[row], "r"),
      sameNumbers(left, right, pairing),
    );
  }

  // Pairs that keep both tables' order: each side read once, in step.
  async inStep(): Promise<void> {
    const { left, right, pairing } = this;
    let l = 0;
    let r = 0;
    while ((l < left.rows || r < right.rows) && left.stop === null && right.stop === null) {
      if (r < right.rows && pairing.rightToLeft[r] < 0) {
        const span = await skipSection(right, r, this.tags);
        if (span) this.lone("added", r++, span);
      } else if (l < left.rows && pairing.leftToRight[l] < 0) {
        const span = await skipSection(left, l, this.tags);
        if (span) this.lone("removed", l++, span);
      } else {
        await this.pair(l++, r++);
      }
    }
    this.flush();
  }

  // Pairs in another order: the right's sections found first, then each
  // read where it lies as the left is read in order.
  async byPlace(): Promise<void> {
    const { left, right, pairing } = this;
    const starts = new Float64Array(right.rows).fill(-1);
    const spans: (Span | null)[] = [];
    for (let r = 0; r < right.rows && right.stop === null; r++) {
      starts[r] = right.pos;
      const span = await skipSection(right, r, this.tags);
      if (pairing.rightToLeft[r] < 0 && span) spans[r] = span;
    }
    const rightStop = right.stop;
    right.stop = null;
    for (let l = 0; l < left.rows && left.stop === null; l++) {
      const r = pairing.leftToRight[l];
      if (r < 0) {
        const span = await skipSection(left, l, this.tags);
        if (span) this.lone("removed", l, span);
      } else if (starts[r] >= 0) {
        right.pos = starts[r];
        await this.pair(l, r);
        right.stop = null;
      } else {
        await skipSection(left, l, this.tags);
      }
    }
    spans.forEach((span, r) => span && this.lone("added", r, span));
    right.stop = rightStop;
    this.flush();
  }

  private async pair(l: number, r: number): Promise<void> {
    const { left, right, tags } = this;
    const leftPlace = await readSectionHeading(left, l, tags);
    const rightPlace = await readSectionHeading(right, r, tags);
    if (leftPlace === null || rightPlace === null) return;
    const found: LinesCompared = { differing: 0, lines: [] };
    const leftHeading = headingText(left, tags, l);
    const rightHeading = headingText(right, tags, r);
    let heading: LineDifference | null = null;
    if (leftHeading !== rightHeading) {
      const span = (place: { start: number; bodyStart: number }) => ({
        offset: place.start,
        length: place.bodyStart - place.start,
      });
      heading = {
        label: "",
        record: -1,
        left: span(leftPlace),
        right: span(rightPlace),
        leftText: leftHeading,
        rightText: rightHeading,
        elements: [],
        elementsDiffering: 0,
      };
    }
    const spans = await this.compare.sections(l, r, leftPlace, rightPlace, found);
    if (spans === null) return;
    this.pairs++;
    if (heading) {
      found.lines.unshift(heading);
      found.differing++;
    }
    if (found.differing > 0) {
      this.changed++;
      this.tell({
        kind: "changed",
        tag: tags.names[left.tags[l]],
        leftRow: l,
        rightRow: r,
        leftSection: spans.left,
        rightSection: spans.right,
        differing: found.differing,
        lines: found.lines,
      });
    } else this.progress();
  }

  private lone(kind: "added" | "removed", row: number, span: Span): void {
    const side = kind === "added" ? this.right : this.left;
    if (kind === "added") this.added++;
    else this.removed++;
    this.tell({
      kind,
      tag: this.tags.names[side.tags[row]],
      leftRow: kind === "added" ? -1 : row,
      rightRow: kind === "added" ? row : -1,
      leftSection: kind === "added" ? null : span,
      rightSection: kind === "added" ? span : null,
      differing: 0,
      lines: [],
    });
  }

  private tell(block: BlockDifference): void {
    this.batch.push(block);
    if (this.batch.length >= kBatchBlocks) this.flush();
    else this.progress();
  }

  private progress(): void {
    const now = Date.now();
    if (now - this.told < kBatchMs) return;
    this.flush();
    const { left, right } = this;
    this.events.progress((left.pos + right.pos) / Math.max(1, left.cursor.size + right.cursor.size));
  }

  private flush(): void {
    this.told = Date.now();
    if (this.batch.length === 0) return;
    this.events.blocks(this.batch);
    this.batch = [];
  }

  summary(): CompareSummary {
    const { left, right } = this;
    const stops = [left, right]
      .filter((side) => side.stop !== null)
      .map((side) => `the ${side.name} report: ${side.stop}`);
    const capped = left.rows < left.claimed || right.rows < right.claimed;
    return {
      pairing: this.pairing.by,
      pairs: this.pairs,
      added: this.added,
      removed: this.removed,
      changed: this.changed,
      complete: stops.length === 0 && !capped,
      stopped: stops.length > 0 ? stops.join("; ") : capped ? "rows past the cap were not compared" : null,
    };
  }
}
