// The compare worker: compares the two reports it is given and tells what
// it finds as it goes.
import { compareReports } from "./engine";
import type { FromCompare, ToCompare } from "./protocol";

const scope = self as unknown as {
  postMessage(message: FromCompare): void;
  onmessage: ((event: MessageEvent<ToCompare>) => void) | null;
};
const post = (message: FromCompare) => scope.postMessage(message);

scope.onmessage = (event) => {
  const { left, right, encodings } = event.data;
  void compareReports(left, right, encodings, {
    progress: (fraction) => post({ kind: "progress", fraction }),
    blocks: (blocks) => post({ kind: "blocks", blocks }),
    done: (summary) => post({ kind: "done", summary }),
    failed: (reason) => post({ kind: "failed", reason }),
  });
};
