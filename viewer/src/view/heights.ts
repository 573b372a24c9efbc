// The heights of the report laid out on one axis of byte offsets: each
// part is estimated from its bytes (at a rate per byte that differs for the
// index rows and for the sections), until it is drawn and measured. Only
// the measured pieces are held, so the room taken follows what was drawn.

// Pixels per byte from `from` on, in ascending order of `from`.
export interface Rate {
  readonly from: number;
  readonly perByte: number;
}

interface Measured {
  readonly start: number;
  readonly end: number;
  readonly height: number;
}

export class Heights {
  private rates: Rate[] = [{ from: 0, perByte: 0.2 }];
  private size = 0;
  // Measured pieces by start, and the sum of (measured - estimated) of the
  // ones before each.
  private measured: Measured[] = [];
  private shifts: number[] = [0];

  // The report's size and the rates of its parts; heights measured stay.
  setEstimate(size: number, rates: Rate[]): void {
    this.size = size;
    this.rates = rates;
    this.sum();
  }

  // Forgets the measured heights (the width changed).
  clear(): void {
    this.measured = [];
    this.shifts = [0];
  }

  get total(): number {
    return this.top(this.size);
  }

  // Sets the height of the piece [start, end).
  measure(start: number, end: number, height: number): void {
    const i = this.measuredAtMost(start);
    const piece = { start, end, height };
    if (i >= 0 && this.measured[i].start === start) this.measured[i] = piece;
    else this.measured.splice(i + 1, 0, piece);
    this.sum();
  }

  // The y of byte `offset`.
  top(offset: number): number {
    const i = this.measuredAtMost(offset);
    if (i >= 0) {
      const piece = this.measured[i];
      const pieceTop = this.estimated(piece.start) + this.shifts[i];
      if (offset < piece.end) return pieceTop + (piece.height * (offset - piece.start)) / (piece.end - piece.start);
      return this.estimated(offset) + this.shifts[i + 1];
    }
    return this.estimated(offset);
  }

  // The byte at y (a measured piece's start for any y inside it).
  offsetAt(y: number): number {
    let low = 0;
    let high = this.measured.length - 1;
    let found = -1;
    while (low <= high) {
      const middle = Math.floor((low + high) / 2);
      if (this.top(this.measured[middle].start) <= y) {
        found = middle;
        low = middle + 1;
      } else {
        high = middle - 1;
      }
    }
    if (found >= 0) {
      const piece = this.measured[found];
      if (y < this.top(piece.start) + piece.height) return piece.start;
      return Math.min(this.size, Math.max(piece.end, this.estimatedOffset(y - this.shifts[found + 1])));
    }
    return Math.min(this.size, this.estimatedOffset(y));
  }

  private measuredAtMost(offset: number): number {
    let low = 0;
    let high = this.measured.length - 1;
    let found = -1;
    while (low <= high) {
      const middle = Math.floor((low + high) / 2);
      if (this.measured[middle].start <= offset) {
        found = middle;
        low = middle + 1;
      } else {
        high = middle - 1;
      }
    }
    return found;
  }

  private sum(): void {
    this.shifts = [0];
    for (const piece of this.measured) {
      const estimate = this.estimated(piece.end) - this.estimated(piece.start);
      this.shifts.push(this.shifts[this.shifts.length - 1] + piece.height - estimate);
    }
  }

  // The estimated y of byte `offset` with nothing measured.
  private estimated(offset: number): number {
    let y = 0;
    for (let i = 0; i < this.rates.length; i++) {
      const from = this.rates[i].from;
      const to = i + 1 < this.rates.length ? this.rates[i + 1].from : Infinity;
      if (offset <= from) break;
      y += (Math.min(offset, to) - from) * this.rates[i].perByte;
    }
    return y;
  }

  private estimatedOffset(y: number): number {
    let top = 0;
    for (let i = 0; i < this.rates.length; i++) {
      const from = this.rates[i].from;
      const to = i + 1 < this.rates.length ? this.rates[i + 1].from : Infinity;
      const height = (to - from) * this.rates[i].perByte;
      if (y < top + height || to === Infinity) return Math.floor(from + (y - top) / this.rates[i].perByte);
      top += height;
    }
    return this.size;
  }
}

// The scroll range a browser holds at most; taller reports map far jumps.
export const kMaxScroll = 15_000_000;

// Between the scroller's position and the report's y: steps that stay near
// move the report by as much (1:1), a far one (a drag of the scrollbar, a
// jump to the ends) goes to the same share of the report.
export class Scaler {
  // The y at the top of the view and the scroll position it was shown at.
  y = 0;
  private scrolled = 0;

  // The scroll range for a report `total` high.
  static range(total: number): number {
    return Math.min(total, kMaxScroll);
  }

  // The y after the scroller moved to `scrollTop`.
  follow(scrollTop: number, total: number, view: number): number {
    const range = Scaler.range(total);
    const maxTop = Math.max(0, range - view);
    const delta = scrollTop - this.scrolled;
    if (total <= kMaxScroll) this.y = scrollTop;
    else if (scrollTop <= 0) this.y = 0;
    else if (scrollTop >= maxTop - 1) this.y = total - view;
    else if (Math.abs(delta) <= 4 * view) this.y += delta;
    else this.y = (scrollTop / maxTop) * (total - view);
    this.y = Math.max(0, Math.min(this.y, total - view));
    this.scrolled = scrollTop;
    return this.y;
  }

  // The scroll position for y: y itself where the report fits, else near
  // where it was, kept from drifting far from its share of the range.
  place(y: number, total: number, view: number): number {
    this.y = Math.max(0, Math.min(y, total - view));
    const range = Scaler.range(total);
    const maxTop = Math.max(0, range - view);
    if (total <= kMaxScroll) return (this.scrolled = Math.round(this.y));
    const share = total - view > 0 ? (this.y / (total - view)) * maxTop : 0;
    let top = this.scrolled;
    if (Math.abs(top - share) > view || this.y <= 0 || this.y >= total - view - 1 || top <= 0 || top >= maxTop - 1) {
      top = share;
    }
    if (this.y > 0 && top <= 0) top = 1;
    if (this.y < total - view - 1 && top >= maxTop - 1) top = maxTop - 2;
    return (this.scrolled = Math.round(top));
  }
}
