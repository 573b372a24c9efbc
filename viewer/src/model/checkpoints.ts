// Values of a sequence numbered 0, 1, 2... kept in bounded room: every
// `stride`-th one. When the room is full, every other value kept is let go
// and the stride doubles, so any number of values fit in `capacity`.
export class Checkpoints {
  private values: Float64Array;
  private kept = 0;
  private step = 1;
  private added = 0;

  constructor(private readonly capacity: number) {
    this.values = new Float64Array(Math.min(capacity, 1024));
  }

  get count(): number {
    return this.added;
  }

  get stride(): number {
    return this.step;
  }

  // Adds the value of number `count`, the next in order.
  add(value: number): void {
    if (this.added % this.step === 0) {
      if (this.kept === this.capacity) this.halve();
      if (this.added % this.step === 0) {
        if (this.kept === this.values.length) this.grow();
        this.values[this.kept++] = value;
      }
    }
    this.added++;
  }

  // The nearest number at or before `index` whose value is kept, and its value.
  before(index: number): { index: number; value: number } {
    const slot = Math.min(Math.floor(Math.max(0, index) / this.step), this.kept - 1);
    return { index: slot * this.step, value: this.values[slot] };
  }

  // The last kept number whose value is at most `value` (values ascending).
  atMost(value: number): { index: number; value: number } {
    let low = 0;
    let high = this.kept - 1;
    while (low < high) {
      const middle = Math.floor((low + high + 1) / 2);
      if (this.values[middle] <= value) low = middle;
      else high = middle - 1;
    }
    return { index: low * this.step, value: this.values[low] };
  }

  private halve(): void {
    for (let i = 0; 2 * i < this.kept; i++) this.values[i] = this.values[2 * i];
    this.kept = Math.ceil(this.kept / 2);
    this.step *= 2;
  }

  private grow(): void {
    const larger = new Float64Array(Math.min(this.capacity, this.values.length * 2));
    larger.set(this.values);
    this.values = larger;
  }
}
