// Which block of one report is which of the other. By table index where
// the two tables give the same tag at every index both have; else by a
// diff of the two tag sequences (Myers: O((N+M)·D) time, O(D²) memory),
// and past kMaxEdits edits by tag and order, the k-th block of a tag on
// the left with the k-th of that tag on the right.

export const kMaxEdits = 1024;

export interface Pairing {
  readonly by: "index" | "table-diff";
  // The row paired with each row of the other side, -1 for none.
  readonly leftToRight: Int32Array;
  readonly rightToLeft: Int32Array;
  // True when the pairs keep the order of both tables (each side can then
  // be read once, in step with the other).
  readonly ordered: boolean;
}

export function pairRows(left: Int32Array, right: Int32Array): Pairing {
  const leftToRight = new Int32Array(left.length).fill(-1);
  const rightToLeft = new Int32Array(right.length).fill(-1);
  const common = Math.min(left.length, right.length);
  let same = 0;
  while (same < common && left[same] === right[same]) same++;
  if (same === common) {
    for (let i = 0; i < common; i++) leftToRight[i] = rightToLeft[i] = i;
    return { by: "index", leftToRight, rightToLeft, ordered: true };
  }
  const pair = (l: number, r: number) => {
    leftToRight[l] = r;
    rightToLeft[r] = l;
  };
  const ordered = diffPairs(left, right, pair);
  if (!ordered) pairByOrder(left, right, pair);
  return { by: "table-diff", leftToRight, rightToLeft, ordered };
}

// Myers' diff, kept to kMaxEdits: pairs the rows of the common
// subsequence; false (and nothing paired) past the bound.
function diffPairs(a: Int32Array, b: Int32Array, pair: (l: number, r: number) => void): boolean {
  const n = a.length;
  const m = b.length;
  const most = Math.min(kMaxEdits, n + m);
  const offset = most + 1;
  const v = new Int32Array(2 * most + 3);
  const trace: Int32Array[] = [];
  let found = -1;
  for (let d = 0; d <= most && found < 0; d++) {
    trace.push(v.slice(offset - d, offset + d + 1));
    for (let k = -d; k <= d; k += 2) {
      let x =
        k === -d || (k !== d && v[offset + k - 1] < v[offset + k + 1]) ? v[offset + k + 1] : v[offset + k - 1] + 1;
      let y = x - k;
      while (x < n && y < m && a[x] === b[y]) {
        x++;
        y++;
      }
      v[offset + k] = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
  }
  if (found < 0) return false;
  // Back from the end: each step's snake is a run of pairs.
  let x = n;
  let y = m;
  for (let d = found; d >= 0; d--) {
    const before = trace[d];
    const at = (k: number) => before[k + d];
    const k = x - y;
    let previous: number;
    if (d === 0) previous = 0;
    else previous = k === -d || (k !== d && at(k - 1) < at(k + 1)) ? k + 1 : k - 1;
    const startX = d === 0 ? 0 : at(previous) + (previous === k - 1 ? 1 : 0);
    const startY = startX - k;
    while (x > startX && y > startY) pair(--x, --y);
    if (d > 0) {
      x = at(previous);
      y = x - previous;
    }
  }
  return true;
}

// The k-th row of each tag on the left with the k-th of that tag on the right.
function pairByOrder(left: Int32Array, right: Int32Array, pair: (l: number, r: number) => void): void {
  let tags = 0;
  for (const tag of left) tags = Math.max(tags, tag + 1);
  for (const tag of right) tags = Math.max(tags, tag + 1);
  // The right's rows grouped by tag, in order within each.
  const starts = new Int32Array(tags + 1);
  for (const tag of right) starts[tag + 1]++;
  for (let t = 0; t < tags; t++) starts[t + 1] += starts[t];
  const filled = starts.slice(0, tags);
  const order = new Int32Array(right.length);
  right.forEach((tag, row) => (order[filled[tag]++] = row));
  const taken = new Int32Array(tags);
  left.forEach((tag, row) => {
    const k = taken[tag]++;
    if (starts[tag] + k < starts[tag + 1]) pair(row, order[starts[tag] + k]);
  });
}
