// The number texts as a straightforward implementation has them: each
// number written by std::ostream's operator<<, with std::hex and std::dec
// switching the base. Built in place of src/report/number_text.h into the
// iostream baseline of the benchmark.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorbel {

// The longest text of each number below.
inline constexpr std::size_t kDecimalRoom = 10;        // "4294967295"
inline constexpr std::size_t kSignedDecimalRoom = 11;  // "-2147483648"
inline constexpr std::size_t kHexadecimalRoom = 8;     // "ffffffff"
inline constexpr std::size_t kFloatRoom = 12;          // "-1.17549e-38"
inline constexpr std::size_t kMaxNumberText = kFloatRoom;

char* DecimalText(char* out, std::uint32_t value);
char* DecimalText(char* out, std::int32_t value);
char* HexadecimalText(char* out, std::uint32_t value);
char* FloatText(char* out, float value);

}  // namespace quorbel
