// The number texts as a straightforward implementation has them: each
// number written by std::ostream's operator<<, with std::hex and std::dec
// switching the base. Built in place of src/report/number_text.h into the
// iostream baseline of the benchmark.
#pragma once

#include <cstdint>

namespace quorbel {

inline constexpr int kMaxNumberText = 32;

char* DecimalText(char* out, std::uint32_t value);
char* DecimalText(char* out, std::int32_t value);
char* HexadecimalText(char* out, std::uint32_t value);
char* FloatText(char* out, float value);

}  // namespace quorbel
