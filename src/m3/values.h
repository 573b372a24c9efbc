// Float values stored inside records and arrays: vectors, quads, matrices
// and bounds records, each mirroring its stored floats in order.
#pragma once

#include <cstddef>

namespace quorbel {

struct Vec2 {
  float a, b;
};

struct Vec3 {
  float x, y, z;
};

// Four floats in stored order; shown with the fourth first.
struct Quad {
  float q0, q1, q2, q3;
};

struct Matrix {
  float m[16];
};

struct Bounds {
  Vec3 first;
  Vec3 second;
  float r;
};

static_assert(sizeof(Vec2) == 8);
static_assert(sizeof(Vec3) == 12);
static_assert(sizeof(Quad) == 16);
static_assert(sizeof(Matrix) == 64);
static_assert(sizeof(Bounds) == 28);
static_assert(offsetof(Bounds, second) == 12);
static_assert(offsetof(Bounds, r) == 24);

}  // namespace quorbel
