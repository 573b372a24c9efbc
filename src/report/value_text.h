// Texts of the report's values written straight into a caller's buffer,
// each returning the end of its text: the scalars of number_text.h, the
// vector, quad, matrix and bounds texts, and a byte of text shown in HTML.
// A value's text needs at most TextRoom<Value> bytes of room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "m3/values.h"
#include "report/number_text.h"

namespace quorbel {

// Copies a literal (its closing NUL left out).
template <std::size_t N>
char* LiteralText(char* out, const char (&literal)[N]) {
  std::memcpy(out, literal, N - 1);
  return out + N - 1;
}

// The byte itself, or its character reference for '&', '<' and '>'.
inline char* EscapedCharText(char* out, char c) {
  switch (c) {
    case '&':
      return LiteralText(out, "&amp;");
    case '<':
      return LiteralText(out, "&lt;");
    case '>':
      return LiteralText(out, "&gt;");
    default:
      *out = c;
      return out + 1;
  }
}

// "(", a, ", ", b, ")"
char* Vec2Text(char* out, const Vec2& vector);
// "(", x, ", ", y, ", ", z, ")"
char* Vec3Text(char* out, const Vec3& vector);
// The fourth stored float first: "(", q3, ", ", q0, ", ", q1, ", ", q2, ")"
char* QuadText(char* out, const Quad& quad);
// "[(m0, m1, m2, m3), (m4, ...), (m8, ...), (m12, ..., m15)]"
char* MatrixText(char* out, const Matrix& matrix);
// "[(p0, p1, p2) - (p3, p4, p5), r]"
char* BoundsText(char* out, const Bounds& bounds);

// The text of one value by its stored type.
inline char* ValueText(char* out, std::uint32_t value) { return DecimalText(out, value); }
inline char* ValueText(char* out, std::int32_t value) { return DecimalText(out, value); }
inline char* ValueText(char* out, std::uint16_t value) {
  return DecimalText(out, std::uint32_t(value));
}
inline char* ValueText(char* out, std::int16_t value) {
  return DecimalText(out, std::int32_t(value));
}
inline char* ValueText(char* out, float value) { return FloatText(out, value); }
inline char* ValueText(char* out, const Vec2& value) { return Vec2Text(out, value); }
inline char* ValueText(char* out, const Vec3& value) { return Vec3Text(out, value); }
inline char* ValueText(char* out, const Quad& value) { return QuadText(out, value); }
inline char* ValueText(char* out, const Matrix& value) { return MatrixText(out, value); }
inline char* ValueText(char* out, const Bounds& value) { return BoundsText(out, value); }

// Room for the text of a value of N floats with its punctuation.
constexpr std::size_t FloatsTextRoom(std::size_t n) { return n * kMaxNumberText + 48; }

template <typename Value>
inline constexpr std::size_t TextRoom = kMaxNumberText;
template <>
inline constexpr std::size_t TextRoom<char> = 8;
template <>
inline constexpr std::size_t TextRoom<Vec2> = FloatsTextRoom(2);
template <>
inline constexpr std::size_t TextRoom<Vec3> = FloatsTextRoom(3);
template <>
inline constexpr std::size_t TextRoom<Quad> = FloatsTextRoom(4);
template <>
inline constexpr std::size_t TextRoom<Matrix> = FloatsTextRoom(16);
template <>
inline constexpr std::size_t TextRoom<Bounds> = FloatsTextRoom(7);

}  // namespace quorbel
