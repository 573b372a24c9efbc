// Checks the report's float text against snprintf("%g") of the value
// widened to double, pattern by pattern.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "report/number_text.h"

namespace quorbel::floatcheck {

struct Mismatch {
  std::uint32_t bits;
  std::string expected;
  std::string actual;
};

// Empty if the float with these bits has the text snprintf gives it.
inline std::string_view Expected(std::uint32_t bits, char (&text)[64]) {
  const int size = std::snprintf(text, sizeof text, "%g", double(std::bit_cast<float>(bits)));
  return {text, std::size_t(size)};
}

// Checks every `stride`-th pattern from `first` up to `end` (exclusive);
// calls `report` with each mismatch and returns how many there were.
template <typename Report>
std::uint64_t CheckPatterns(std::uint64_t first, std::uint64_t end, std::uint64_t stride,
                            Report&& report) {
  std::uint64_t mismatches = 0;
  char expected[64];
  char actual[kMaxNumberText];
  for (std::uint64_t pattern = first; pattern < end; pattern += stride) {
    const auto bits = std::uint32_t(pattern);
    const std::string_view want = Expected(bits, expected);
    const std::string_view got(actual,
                               std::size_t(FloatText(actual, std::bit_cast<float>(bits)) - actual));
    if (got != want) {
      ++mismatches;
      report(Mismatch{bits, std::string(want), std::string(got)});
    }
  }
  return mismatches;
}

}  // namespace quorbel::floatcheck
