// Heights and the scaler under Node: estimates replaced by measured heights
// with every other place kept consistent, and scroll steps near the view
// moving the report 1:1 while far jumps and the ends map at any size.
import assert from "node:assert/strict";
import { test } from "node:test";
import { load } from "./load.mjs";

const { Heights, Scaler, kMaxScroll } = await load("view/heights.ts");

test("measured pieces lie edge to edge, estimates around them", () => {
  const heights = new Heights();
  heights.setEstimate(1000, [
    { from: 0, perByte: 1 },
    { from: 100, perByte: 0.5 },
  ]);
  assert.equal(heights.total, 100 + 450);
  heights.measure(200, 300, 80);
  heights.measure(300, 350, 10);
  const cases = [
    [0, 0],
    [100, 100],
    [200, 150],
    [300, 230],
    [350, 240],
    [400, 265],
    [1000, 565],
  ];
  for (const [offset, y] of cases) assert.equal(heights.top(offset), y, `top of ${offset}`);
  for (const [y, offset] of [
    [150, 200],
    [229, 200],
    [230, 300],
    [265, 400],
    [0, 0],
  ]) {
    assert.equal(heights.offsetAt(y), offset, `offset at ${y}`);
  }
  heights.measure(200, 300, 50);
  assert.equal(heights.top(300), 200, "a piece measured again");
  heights.clear();
  assert.equal(heights.total, 550);
});

test("the scaler: 1:1 near the view, far jumps and the ends mapped on tall reports", () => {
  const view = 800;
  for (const total of [5000, 1e9]) {
    const scaler = new Scaler();
    const range = Math.min(total, kMaxScroll);
    assert.equal(scaler.follow(0, total, view), 0);
    assert.equal(scaler.follow(700, total, view), 700, `${total}: a page down`);
    assert.equal(scaler.follow(740, total, view), 740, `${total}: a line down`);
    assert.equal(scaler.follow(range - view, total, view), total - view, `${total}: the end`);
    assert.equal(scaler.follow(range - view - 40, total, view), total - view - 40, `${total}: a line up from the end`);
    assert.equal(scaler.follow(0, total, view), 0, `${total}: the top`);
    const middle = scaler.follow((range - view) / 2, total, view);
    assert.ok(Math.abs(middle - (total - view) / 2) < 1, `${total}: a drag to the middle lands at ${middle}`);
    // Placed near the ends, the scroll position leaves room to move on.
    const top = scaler.place(total - view - 100, total, view);
    assert.ok(top < range - view && top > 0, `${total}: placed at ${top}`);
  }
});
