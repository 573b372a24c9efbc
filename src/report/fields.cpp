#include "report/fields.h"

namespace quorbel {

namespace {

void WriteFloats(Output& output, const float* floats, std::size_t count) {
  output.Float(floats[0]);
  for (std::size_t i = 1; i != count; ++i) {
    output.Text(", ");
    output.Float(floats[i]);
  }
}

}  // namespace

Output& WriteVec2(Output& output, const Vec2& vector) {
  const float floats[] = {vector.a, vector.b};
  output.Char('(');
  WriteFloats(output, floats, 2);
  output.Char(')');
  return output;
}

Output& WriteVec3(Output& output, const Vec3& vector) {
  const float floats[] = {vector.x, vector.y, vector.z};
  output.Char('(');
  WriteFloats(output, floats, 3);
  output.Char(')');
  return output;
}

Output& WriteQuad(Output& output, const Quad& quad) {
  const float floats[] = {quad.q3, quad.q0, quad.q1, quad.q2};
  output.Char('(');
  WriteFloats(output, floats, 4);
  output.Char(')');
  return output;
}

Output& WriteMatrix(Output& output, const Matrix& matrix) {
  output.Text("[(");
  for (std::size_t row = 0; row != 4; ++row) {
    if (row != 0) output.Text("), (");
    WriteFloats(output, matrix.m + 4 * row, 4);
  }
  output.Text(")]");
  return output;
}

Output& WriteBounds(Output& output, const Bounds& bounds) {
  output.Char('[');
  WriteVec3(output, bounds.first);
  output.Text(" - ");
  WriteVec3(output, bounds.second);
  output.Text(", ");
  output.Float(bounds.r);
  output.Char(']');
  return output;
}

}  // namespace quorbel
