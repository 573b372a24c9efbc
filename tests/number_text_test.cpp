// The number texts: decimal integers at every change of length, and the
// float text against snprintf("%g"), on a sample of all float bit patterns
// and on the places where a fast text is most likely to slip: rounding
// ties, powers of ten, subnormals, the largest values, NaNs. `make
// verify-floats` runs the same float check over all 2^32 patterns.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "floatcheck/float_check.h"

namespace quorbel::testing {
namespace {

std::uint64_t Check(std::uint64_t first, std::uint64_t end, std::uint64_t stride) {
  int shown = 0;
  return floatcheck::CheckPatterns(first, end, stride, [&](const floatcheck::Mismatch& m) {
    if (shown++ < 10) {
      ADD_FAILURE() << std::hex << "0x" << m.bits << ": expected " << m.expected << ", wrote "
                    << m.actual;
    }
  });
}

TEST(DecimalText, EveryLengthAndSign) {
  std::vector<std::int64_t> values = {0, 4294967295, -2147483648LL};
  for (std::int64_t power = 10; power <= 1000000000; power *= 10) {
    for (std::int64_t value : {power - 1, power, power + 1, -power, 1 - power}) {
      values.push_back(value);
    }
  }
  char text[kMaxNumberText];
  for (std::int64_t value : values) {
    const auto unsignedText = std::to_string(std::uint32_t(value));
    EXPECT_EQ(std::string_view(text, std::size_t(DecimalText(text, std::uint32_t(value)) - text)),
              unsignedText);
    if (value >= INT32_MIN && value <= INT32_MAX) {
      EXPECT_EQ(std::string_view(text, std::size_t(DecimalText(text, std::int32_t(value)) - text)),
                std::to_string(value));
    }
  }
}

std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

TEST(FloatText, AgreesWithPrintfOnASampleOfAllPatterns) {
  // A prime stride, so that the sample meets every exponent and a spread of
  // low significand bits.
  EXPECT_EQ(Check(0, std::uint64_t(1) << 32, 4093), 0u);
}

TEST(FloatText, AgreesWithPrintfNearTiesAndBoundaries) {
  std::vector<float> centres;
  // Integers of seven digits ending in 5 are exact ties at six digits, and
  // so are their halvings down the binades.
  for (float tie : {1234565.0f, 1000005.0f, 9999995.0f, 8388605.0f, 2500005.0f}) {
    for (float v = tie; v > 1e-3f; v /= 2) centres.push_back(v);
  }
  // Powers of ten and the values that round up to them.
  for (int e = -45; e <= 38; ++e) {
    const float power = float(std::pow(10.0, e));
    centres.push_back(power);
    centres.push_back(float(std::pow(10.0, e) * 0.9999995));
  }
  centres.push_back(std::numeric_limits<float>::max());
  centres.push_back(std::numeric_limits<float>::min());
  centres.push_back(std::numeric_limits<float>::denorm_min());
  centres.push_back(std::numeric_limits<float>::infinity());
  centres.push_back(std::numeric_limits<float>::quiet_NaN());
  for (float centre : centres) {
    for (float value : {centre, -centre}) {
      const std::uint32_t bits = Bits(value);
      EXPECT_EQ(Check(bits > 64 ? bits - 64 : 0, std::uint64_t(bits) + 64, 1), 0u) << value;
    }
  }
}

TEST(FloatText, AgreesWithPrintfOnAllSubnormalsOfASlice) {
  EXPECT_EQ(Check(0, 1 << 18, 1), 0u);
  EXPECT_EQ(Check(0x80000000u, 0x80000000u + (1 << 16), 1), 0u);
}

TEST(FloatText, AgreesWithPrintfOnNanPayloads) {
  EXPECT_EQ(Check(0x7F800000u, 0x80000000u, 65521), 0u);
  EXPECT_EQ(Check(0xFF800000u, std::uint64_t(1) << 32, 65521), 0u);
}

}  // namespace
}  // namespace quorbel::testing
