// The rooms of the number texts: a line reserves the sum of its pieces'
// rooms, so no number text, at its longest, may write a byte past its room,
// not even with the wide stores that run past the end of its text.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "report/number_text.h"

namespace quorbel::testing {
namespace {

// A byte that no number text and none of its scratch stores write.
constexpr char kUntouched = 'Z';
constexpr std::size_t kGuard = 32;

template <typename Value>
std::string Printed(const char* format, Value value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Writes one text into `room` bytes followed by a guard, and checks the text
// and that the guard is untouched.
template <typename Write>
void ExpectWithinRoom(std::size_t room, const std::string& expected, Write write) {
  std::string buffer(room + kGuard, kUntouched);
  char* const end = write(buffer.data());
  EXPECT_EQ(std::string(buffer.data(), std::size_t(end - buffer.data())), expected);
  EXPECT_EQ(buffer.substr(room), std::string(kGuard, kUntouched))
      << "past the room of " << expected;
}

TEST(NumberRoom, EveryTextStaysWithinItsRoom) {
  std::vector<std::uint32_t> words = {0, 4294967295u};
  for (std::uint64_t power = 10; power <= 1000000000; power *= 10) {
    words.push_back(std::uint32_t(power - 1));
    words.push_back(std::uint32_t(power));
  }
  for (std::uint32_t value : words) {
    ExpectWithinRoom(kDecimalRoom, Printed("%u", value),
                     [&](char* out) { return DecimalText(out, value); });
    ExpectWithinRoom(kHexadecimalRoom, Printed("%x", value),
                     [&](char* out) { return HexadecimalText(out, value); });
    const auto negative = std::int32_t(0u - (value >> 1)) - 1;
    ExpectWithinRoom(kSignedDecimalRoom, Printed("%d", negative),
                     [&](char* out) { return DecimalText(out, negative); });
  }
  // The longest texts of each notation: fixed with six whole digits, fixed
  // with the most zeros after the point, exponent form, and the texts the
  // exact path writes.
  for (float value : {-123456.0f, -999999.0f, -0.000123456f, -1.23456e-38f, -3.40282e38f,
                      -1.17549435e-38f, -1.4e-45f, -std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::quiet_NaN(), -1.0f / 3}) {
    ExpectWithinRoom(kFloatRoom, Printed("%g", double(value)),
                     [&](char* out) { return FloatText(out, value); });
  }
}

}  // namespace
}  // namespace quorbel::testing
