// The model's worker: reads the report where it lies (or as its chunks
// arrive), indexes it a step at a time, and between steps answers the
// page's requests for pieces, places and array elements and runs its find.
import type { FromModel, MatchMessage, PieceMessage, ToModel } from "../protocol";
import { ElementScan, kLater, type ArrayLine } from "./element_scan";
import { blockSpans, bySize } from "./entries";
import { FindRun, matchContext } from "./find";
import { Indexer, kStepBytes } from "./indexer";
import type { Encoding } from "./decode";
import { Report, type PieceSpan } from "./report";
import { BlobPass, BlobSource, ChunkSource, chunkPass, type Pass } from "./source";

const scope = self as unknown as {
  postMessage(message: FromModel, transfer?: Transferable[]): void;
  onmessage: ((event: MessageEvent<ToModel>) => void) | null;
};
const post = (message: FromModel, transfer: Transferable[] = []) => scope.postMessage(message, transfer);

// Progress is told at most this often while indexing.
const kProgressMs = 50;

let report: Report | null = null;
let elements: ElementScan | null = null;
// Asks for elements of lines still being counted, taken up again at each tick.
let elementAsks: Extract<ToModel, { kind: "element" }>[] = [];
// Makes a pass over the report from its start.
let newPass: () => Pass = () => {
  throw new Error("no report");
};
let indexPass: Pass | null = null;
let headSent = false;
// The number of the indexing under way, told in its messages.
let generation = 0;
let doneSent = false;
let entriesSent = 0;
let lastProgress = 0;
let finding: { id: number; run: FindRun } | null = null;
// Places asked for that the index has not reached yet.
let waiting: Extract<ToModel, { kind: "locate" }>[] = [];

// Runs `tick` again as soon as the worker is free, after messages waiting.
const channel = new MessageChannel();
let scheduled = false;
channel.port1.onmessage = () => {
  scheduled = false;
  guarded(tick);
};

// Runs `work`; a file that can no longer be read ends the report.
function guarded(work: () => void): void {
  try {
    work();
  } catch (error) {
    if (!report) return;
    report = null;
    post({ kind: "unreadable", reason: error instanceof Error ? error.message : String(error) });
  }
}
function schedule(): void {
  if (scheduled) return;
  scheduled = true;
  channel.port2.postMessage(null);
}

function open(message: Extract<ToModel, { kind: "open" }>): void {
  const source = "file" in message ? new BlobSource(message.file) : new ChunkSource();
  newPass = "file" in message ? () => new BlobPass(message.file) : () => chunkPass(source as ChunkSource);
  start(source, message.encoding, message.generation);
  if ("stream" in message && source instanceof ChunkSource) void gather(message.stream, source, report!);
}

// Indexes `source` from its start.
function start(source: BlobSource | ChunkSource, encoding: Encoding | null, number: number): void {
  generation = number;
  report = new Report(source, new Indexer(encoding));
  elements = new ElementScan((from, to) => source.read(from, Math.min(to, source.size)));
  for (const ask of elementAsks) post({ kind: "element", id: ask.id, index: -1, from: -1, to: -1 });
  elementAsks = [];
  indexPass = newPass();
  headSent = false;
  doneSent = false;
  entriesSent = 0;
  finding = null;
  waiting = [];
  schedule();
}

async function gather(stream: ReadableStream<Uint8Array>, source: ChunkSource, owner: Report): Promise<void> {
  const reader = stream.getReader();
  for (;;) {
    const { done, value } = await reader.read();
    if (report?.source !== owner.source) return void reader.cancel();
    if (done) break;
    source.append(value);
    schedule();
  }
  source.end();
  schedule();
}

function tick(): void {
  if (!report) return;
  const { index } = report;
  const pass = indexPass!;
  let advanced = false;
  if (!index.done && !pass.busy) {
    const from = index.nextRead;
    if (!pass.complete && pass.available - from < kStepBytes && pass instanceof BlobPass) {
      const owner = report;
      void pass.fill(from).then(() => report === owner && schedule());
    } else {
      advanced = index.step((a, b) => pass.read(a, b), pass.available, pass.complete);
    }
  }
  if (index.head && !headSent) {
    headSent = true;
    post({ kind: "head", generation, ...index.head });
  }
  if (index.refused || index.empty) {
    post({ kind: index.empty ? "empty" : "refused" });
    report = null;
    return;
  }
  const found = finding ? stepFind(finding.id, finding.run) : false;
  const asked = elementAsks;
  elementAsks = [];
  for (const message of asked) element(message);
  // A line is warmed a step at each tick that no element was asked in.
  if (asked.length === 0) elements!.warmStep();
  const now = performance.now();
  if ((index.done && !doneSent) || (!index.done && now - lastProgress >= kProgressMs)) {
    lastProgress = now;
    doneSent = index.done;
    sendProgress();
  }
  if (advanced || found || elementAsks.length > 0 || elements!.isWarming) schedule();
}

function sendProgress(): void {
  const { index, source } = report!;
  const table = index.entries;
  const entries = {
    offsets: table.offsets.slice(entriesSent, table.count),
    counts: table.counts.slice(entriesSent, table.count),
    tags: table.tags.slice(entriesSent, table.count).join("\0"),
  };
  entriesSent = table.count;
  const spans = index.done ? blockSpans(table, index.head!.tableOffset, index.rows) : null;
  post(
    {
      kind: "progress",
      generation,
      indexed: index.indexed,
      size: source.size,
      rows: index.rows,
      sections: index.sections,
      outerEnd: index.outerEnd,
      entries,
      spans,
      bySize: spans ? bySize(spans) : null,
      done: index.done,
      stop: index.stop,
    },
    [entries.offsets.buffer, entries.counts.buffer],
  );
  const asked = waiting;
  waiting = [];
  for (const message of asked) locate(message, true);
}

// Runs a step of the find; true when it has more to do now.
function stepFind(id: number, run: FindRun): boolean {
  const list = run.step();
  if (list === null) return false;
  const matches: MatchMessage[] = list.map((match) => {
    const entry = report!.index.entries.get(match.section);
    const where = match.section < 0 ? "table" : `#${match.section} ${entry ? entry.tag : ""}`;
    const name = report!.section(match.section)?.name ?? "";
    return { ...match, name, where, ...matchContext(report!, match) };
  });
  post({ kind: "found", id, matches, total: run.total, searched: run.searched, done: run.done });
  if (run.done) finding = null;
  return !run.done;
}

function throughOf(piece: PieceSpan): number {
  const { section, end } = piece;
  const { index, source } = report!;
  if (end < section.end || !section.complete) return end;
  if (index.done && !index.stop && section.key === index.rows - 1) return source.size;
  return section.key < 0 ? end : end + 1;
}

function pieces(id: number, from: number, to: number): void {
  if (!report || !report.index.head) {
    post({ kind: "pieces", id, pieces: [], pending: true });
    return;
  }
  const { source, index } = report;
  const found = report.pieces(from, to);
  const shown: PieceMessage[] = found.map((piece) => ({
    section: piece.section.key,
    name: piece.section.name,
    piece: piece.piece,
    start: piece.start,
    end: piece.end,
    through: throughOf(piece),
    inSpan: piece.inSpan,
    atEnd: index.done && piece.end >= source.size,
    bytes: source.read(piece.start, piece.end).slice() as Uint8Array<ArrayBuffer>,
  }));
  const last = found.at(-1);
  const pending = !index.done && (last === undefined || last.end < to);
  post(
    { kind: "pieces", id, pieces: shown, pending },
    shown.map((piece) => piece.bytes.buffer),
  );
}

// Finds a place, or says it is not indexed yet and finds it once it is.
function locate(message: Extract<ToModel, { kind: "locate" }>, retry = false): void {
  const wait = () => {
    if (!retry) post({ kind: "located", id: message.id, offset: -1, section: -1, name: "", pending: true });
    waiting.push(message);
  };
  if (!report || !report.index.head) return wait();
  const { index } = report;
  const head = index.head!;
  let key: number | undefined;
  let offset = -1;
  if ("section" in message) {
    key = message.section;
  } else {
    const row = /^i_([0-9]+)$/.exec(message.name);
    const block = /^a_([0-9a-f]{1,8})$/.exec(message.name);
    if (row) {
      const number = Number(row[1]);
      offset = report.rowStart(number);
      if (offset < 0 && !index.done && number < head.count) return wait();
      key = offset < 0 ? undefined : -1;
    } else if (block) {
      const at = parseInt(block[1], 16);
      key = at === head.tableOffset ? -1 : index.names.get(at);
      if (key === undefined && !index.done) return wait();
    }
  }
  let name = "";
  if (key !== undefined) {
    const section = report.section(key);
    if (section === null && !index.done && key < head.count) return wait();
    if (offset < 0) offset = section ? section.start : -1;
    name = section ? section.name : "";
  }
  post({ kind: "located", id: message.id, offset, section: key ?? -1, name, pending: false });
}

// Answers an ask for an element, or keeps it for the next tick where its
// line has more to count.
function element(message: Extract<ToModel, { kind: "element" }>): void {
  const span = !elements
    ? null
    : "index" in message
      ? elements.spanOf(message.line, message.index)
      : elements.elementAt(message.line, message.at);
  if (span === kLater) {
    elementAsks.push(message);
    return schedule();
  }
  post({ kind: "element", id: message.id, index: span?.index ?? -1, from: span?.from ?? -1, to: span?.to ?? -1 });
}

// Warms `line` unless its bytes have not all arrived.
function warm(line: ArrayLine): void {
  if (!report || line.end > report.source.size) return;
  elements!.warm(line);
  schedule();
}

scope.onmessage = (event) => guarded(() => answer(event.data));

function answer(message: ToModel): void {
  if (message.kind === "open") open(message);
  else if (message.kind === "reencode") {
    if (report) start(report.source as BlobSource | ChunkSource, message.encoding, message.generation);
  } else if (message.kind === "pieces") pieces(message.id, message.from, message.to);
  else if (message.kind === "locate") locate(message);
  else if (message.kind === "element") element(message);
  else if (message.kind === "warm") warm(message.line);
  else if (message.kind === "stop-find") finding = null;
  else if (report?.index.head) {
    const owner = report;
    finding = {
      id: message.id,
      run: new FindRun(report, message.query, message.exactCase, newPass(), () => report === owner && schedule()),
    };
    schedule();
  }
}
