// Binary search over values in ascending order.

// The last index in [0, count) whose value is at most `x`; 0 when none is.
export function lastAtMost(count: number, x: number, valueAt: (index: number) => number): number {
  let low = 0;
  let high = count - 1;
  while (low < high) {
    const middle = Math.floor((low + high + 1) / 2);
    if (valueAt(middle) <= x) low = middle;
    else high = middle - 1;
  }
  return low;
}
