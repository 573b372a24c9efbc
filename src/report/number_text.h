// Text of the report's numbers, written into a caller's buffer. Each returns
// the end of what it wrote. Integers are decimal or lowercase hexadecimal
// without prefix or leading zeros; floats are widened to double and written
// in general notation with 6 significant digits ("%g").
#pragma once

#include <charconv>
#include <cstdint>

namespace quorbel {

// Room that any one number below needs: each may use all of it as scratch,
// past the end of the text it returns.
inline constexpr int kMaxNumberText = 32;

char* DecimalText(char* out, std::uint32_t value);

inline char* DecimalText(char* out, std::int32_t value) {
  *out = '-';
  out += value < 0;
  return DecimalText(out, value < 0 ? 0u - std::uint32_t(value) : std::uint32_t(value));
}

inline char* HexadecimalText(char* out, std::uint32_t value) {
  return std::to_chars(out, out + kMaxNumberText, value, 16).ptr;
}

// Byte for byte what snprintf("%g", double(value)) writes.
char* FloatText(char* out, float value);

}  // namespace quorbel
