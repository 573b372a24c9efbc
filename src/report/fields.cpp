/*
 * Gives the composite values plain functions over the WriteValue template, which reserves room for
 * the whole text before writing it; each returns the output so that calls can be chained.
 */
#include "report/fields.h"

namespace quorbel {

Output& WriteVec2(Output& output, const Vec2& vector) {
  WriteValue(output, vector);
  return output;
}

Output& WriteVec3(Output& output, const Vec3& vector) {
  WriteValue(output, vector);
  return output;
}

Output& WriteQuad(Output& output, const Quad& quad) {
  WriteValue(output, quad);
  return output;
}

Output& WriteMatrix(Output& output, const Matrix& matrix) {
  WriteValue(output, matrix);
  return output;
}

Output& WriteBounds(Output& output, const Bounds& bounds) {
  WriteValue(output, bounds);
  return output;
}

}  // namespace quorbel
