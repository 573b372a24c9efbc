// Text of the report's numbers, written into a caller's buffer. Each returns
// the end of what it wrote. Integers are decimal or lowercase hexadecimal
// without prefix or leading zeros; floats are widened to double and written
// in general notation with 6 significant digits ("%g").
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>

namespace quorbel {

// The most bytes that each text below writes from `out`: its longest text
// and the bytes past its end that its wide stores may overwrite.
inline constexpr std::size_t kDecimalRoom = 11;        // "4294967295", 4-byte stores
inline constexpr std::size_t kSignedDecimalRoom = 12;  // "-2147483648", 4-byte stores
inline constexpr std::size_t kHexadecimalRoom = 8;     // "ffffffff"
inline constexpr std::size_t kFloatRoom = 16;          // "-1.17549e-38", 8-byte stores
// Room that any one number needs.
inline constexpr std::size_t kMaxNumberText = kFloatRoom;

char* DecimalText(char* out, std::uint32_t value);

inline char* DecimalText(char* out, std::int32_t value) {
  *out = '-';
  out += value < 0;
  return DecimalText(out, value < 0 ? 0u - std::uint32_t(value) : std::uint32_t(value));
}

inline char* HexadecimalText(char* out, std::uint32_t value) {
  return std::to_chars(out, out + kHexadecimalRoom, value, 16).ptr;
}

// Byte for byte what snprintf("%g", double(value)) writes.
char* FloatText(char* out, float value);

}  // namespace quorbel
