// The page's side of the model's worker, made from its bundled script held
// in the page (worker_script.ts).
import workerScript from "model:worker";
import type { Encoding } from "../model/decode";
import type { ArrayLine, ElementSpan } from "../model/element_scan";
import { workerScriptUrl } from "../worker_script";
import type { FromModel, MatchMessage, PieceMessage, ToModel } from "../protocol";

const scriptUrl = workerScriptUrl("model", workerScript);

export type Progress = Extract<FromModel, { kind: "progress" }>;
export type Head = Extract<FromModel, { kind: "head" }>;

export interface ModelEvents {
  onHead(head: Head): void;
  onRefused(): void;
  onEmpty(): void;
  onUnreadable(reason: string): void;
  onProgress(progress: Progress): void;
}

export interface Located {
  offset: number;
  section: number;
  name: string;
}

export class ModelClient {
  private readonly worker = new Worker(scriptUrl());
  private nextId = 1;
  private readonly pieceAsks = new Map<number, (answer: { pieces: PieceMessage[]; pending: boolean }) => void>();
  private readonly locateAsks = new Map<number, { resolve: (place: Located) => void; onPending: () => void }>();
  private readonly elementAsks = new Map<number, (span: ElementSpan | null) => void>();
  private findId = 0;
  // The indexing whose messages count: the last asked for.
  private generation = 0;
  private onFound: ((matches: MatchMessage[], total: number, searched: number, done: boolean) => void) | null = null;

  constructor(events: ModelEvents) {
    this.worker.onmessage = (event: MessageEvent<FromModel>) => {
      const message = event.data;
      if (message.kind === "head") {
        if (message.generation === this.generation) events.onHead(message);
      } else if (message.kind === "refused") events.onRefused();
      else if (message.kind === "empty") events.onEmpty();
      else if (message.kind === "unreadable") events.onUnreadable(message.reason);
      else if (message.kind === "progress") {
        if (message.generation === this.generation) events.onProgress(message);
      } else if (message.kind === "pieces") {
        this.pieceAsks.get(message.id)?.(message);
        this.pieceAsks.delete(message.id);
      } else if (message.kind === "located") {
        const ask = this.locateAsks.get(message.id);
        if (!ask) return;
        if (message.pending) return ask.onPending();
        this.locateAsks.delete(message.id);
        ask.resolve(message);
      } else if (message.kind === "element") {
        const { index, from, to } = message;
        this.elementAsks.get(message.id)?.(index < 0 ? null : { index, from, to });
        this.elementAsks.delete(message.id);
      } else if (message.id === this.findId) {
        this.onFound?.(message.matches, message.total, message.searched, message.done);
      }
    };
  }

  private send(message: ToModel, transfer: Transferable[] = []): void {
    this.worker.postMessage(message, transfer);
  }

  openFile(file: Blob, encoding: Encoding | null): void {
    this.send({ kind: "open", file, encoding, generation: ++this.generation });
  }

  openStream(stream: ReadableStream<Uint8Array>, encoding: Encoding | null): void {
    this.send({ kind: "open", stream, encoding, generation: ++this.generation }, [stream as unknown as Transferable]);
  }

  reencode(encoding: Encoding | null): void {
    this.send({ kind: "reencode", encoding, generation: ++this.generation });
  }

  pieces(from: number, to: number): Promise<{ pieces: PieceMessage[]; pending: boolean }> {
    const id = this.nextId++;
    this.send({ kind: "pieces", id, from, to });
    return new Promise((resolve) => this.pieceAsks.set(id, resolve));
  }

  // Where a place begins; `onPending` runs when the index has not reached it yet.
  locate(place: { name: string } | { section: number }, onPending: () => void): Promise<Located> {
    const id = this.nextId++;
    this.send({ kind: "locate", id, ...place } as ToModel);
    return new Promise((resolve) => this.locateAsks.set(id, { resolve, onPending }));
  }

  // Element `index` of an array line, or the element whose text (or the
  // separator after it) holds report byte `at`; null where none is.
  element(line: ArrayLine, target: { index: number } | { at: number }): Promise<ElementSpan | null> {
    const id = this.nextId++;
    this.send({ kind: "element", id, line, ...target });
    return new Promise((resolve) => this.elementAsks.set(id, resolve));
  }

  // Has the worker count an array line's checkpoints before it is looked into.
  warm(line: ArrayLine): void {
    this.send({ kind: "warm", line });
  }

  find(
    query: string,
    exactCase: boolean,
    onFound: (matches: MatchMessage[], total: number, searched: number, done: boolean) => void,
  ): void {
    this.findId = this.nextId++;
    this.onFound = onFound;
    this.send({ kind: "find", id: this.findId, query, exactCase });
  }

  stopFind(): void {
    this.findId = 0;
    this.onFound = null;
    this.send({ kind: "stop-find" });
  }

  close(): void {
    this.worker.terminate();
  }
}
