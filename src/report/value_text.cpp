/*
 * Builds the texts of composite values by passing one output pointer through literals and floats,
 * innermost call first, each piece starting where the last ended. The caller must provide the
 * room, as nothing here measures it.
 */
#include "report/value_text.h"

namespace quorbel {

namespace {

// "f0, f1, ..." for `count` floats.
char* FloatsText(char* out, const float* floats, std::size_t count) {
  // Written outside the loop so that separators fall only between floats. The count must be at
  // least 1, since the loop starts at 1 and ends only on equality.
  out = FloatText(out, floats[0]);
  for (std::size_t i = 1; i != count; ++i) out = FloatText(LiteralText(out, ", "), floats[i]);
  return out;
}

}  // namespace

char* Vec2Text(char* out, const Vec2& vector) {
  const float floats[] = {vector.a, vector.b};
  return LiteralText(FloatsText(LiteralText(out, "("), floats, 2), ")");
}

char* Vec3Text(char* out, const Vec3& vector) {
  const float floats[] = {vector.x, vector.y, vector.z};
  return LiteralText(FloatsText(LiteralText(out, "("), floats, 3), ")");
}

char* QuadText(char* out, const Quad& quad) {
  // Stored floats 1, 2, 3, 4 therefore read "(4, 1, 2, 3)".
  const float floats[] = {quad.q3, quad.q0, quad.q1, quad.q2};
  return LiteralText(FloatsText(LiteralText(out, "("), floats, 4), ")");
}

char* MatrixText(char* out, const Matrix& matrix) {
  out = LiteralText(out, "[(");
  for (std::size_t row = 0; row != 4; ++row) {
    if (row != 0) out = LiteralText(out, "), (");
    // Row 2, for example, takes m[8] to m[11].
    out = FloatsText(out, matrix.m + 4 * row, 4);
  }
  return LiteralText(out, ")]");
}

char* BoundsText(char* out, const Bounds& bounds) {
  out = Vec3Text(LiteralText(out, "["), bounds.first);
  out = Vec3Text(LiteralText(out, " - "), bounds.second);
  out = FloatText(LiteralText(out, ", "), bounds.r);
  return LiteralText(out, "]");
}

}  // namespace quorbel
