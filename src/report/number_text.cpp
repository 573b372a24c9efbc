#include "report/number_text.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace quorbel {

namespace {

// The exact text: the float's binary value, widened to double, rounded to
// 6 significant digits.
char* ExactFloatText(char* out, float value) {
  return std::to_chars(out, out + kMaxNumberText, double(value), std::chars_format::general, 6)
      .ptr;
}

// 10^n for n from kLeastPower on, each the double nearest to it.
constexpr int kLeastPower = -34;
constexpr double kPowersOfTen[] = {
    1e-34, 1e-33, 1e-32, 1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23, 1e-22,
    1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8,
    1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,
    1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,
    1e21,  1e22,  1e23,  1e24,  1e25,  1e26,  1e27,  1e28,  1e29,  1e30,  1e31,  1e32,  1e33,  1e34,
    1e35,  1e36,  1e37,  1e38,  1e39,  1e40,  1e41,  1e42,  1e43,  1e44,  1e45,  1e46,  1e47,  1e48,
    1e49,  1e50,
};

double PowerOfTen(int n) { return kPowersOfTen[n - kLeastPower]; }

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void TwoDigits(char* out, std::uint32_t value) { std::memcpy(out, kDigitPairs + 2 * value, 2); }

// The six digits of a value from 100000 to 999999.
void SixDigits(char* out, std::uint32_t value) {
  TwoDigits(out, value / 10000);
  TwoDigits(out + 2, value / 100 % 100);
  TwoDigits(out + 4, value % 100);
}

// General notation of the six digits `digits` (the first not zero) times
// 10^(exponent - 5), as "%g" writes it: fixed for exponents from -4 to 5,
// else d.ddddde±XX; trailing zeros and a bare point are dropped.
char* GeneralText(char* out, const char (&digits)[6], int exponent) {
  int last = 5;
  while (digits[last] == '0') --last;
  if (exponent < -4 || exponent >= 6) {
    *out++ = digits[0];
    if (last > 0) {
      *out++ = '.';
      std::memcpy(out, digits + 1, std::size_t(last));
      out += last;
    }
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    TwoDigits(out, std::uint32_t(exponent < 0 ? -exponent : exponent));
    return out + 2;
  }
  if (exponent >= 0) {
    const int whole = exponent + 1;
    std::memcpy(out, digits, std::size_t(whole));
    out += whole;
    if (last >= whole) {
      *out++ = '.';
      std::memcpy(out, digits + whole, std::size_t(last + 1 - whole));
      out += last + 1 - whole;
    }
    return out;
  }
  *out++ = '0';
  *out++ = '.';
  for (int zeros = -exponent - 1; zeros != 0; --zeros) *out++ = '0';
  std::memcpy(out, digits, std::size_t(last + 1));
  return out + last + 1;
}

// How far the scaled value may lie from its exact value: far more than the
// two roundings of the scaling (below 1e-9 for a value under 10^6) can
// move it. A scaled value this close to a rounding tie takes the exact path.
constexpr double kTieMargin = 0x1p-20;

}  // namespace

// The float is scaled by a power of ten into [10^5, 10^6) in double and
// rounded to an integer: six significant digits. The scaling is off by far
// less than kTieMargin, so the rounding is the exact one unless the scaled
// value lies that close to a tie, where the exact path decides.
char* FloatText(char* out, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  if ((bits & 0x7F800000u) == 0x7F800000u) return ExactFloatText(out, value);
  if (bits & 0x80000000u) *out++ = '-';
  if ((bits & 0x7FFFFFFFu) == 0) {
    *out = '0';
    return out + 1;
  }
  const double magnitude = std::fabs(double(value));
  const int binaryExponent = std::ilogb(magnitude);
  // floor(binaryExponent × log10 2): the decimal exponent or one less.
  int exponent = (binaryExponent * 78913) >> 18;
  double scaled = magnitude * PowerOfTen(5 - exponent);
  if (scaled >= 1e6) scaled = magnitude * PowerOfTen(5 - ++exponent);
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) < kTieMargin) {
    return ExactFloatText(bits & 0x80000000u ? out - 1 : out, value);
  }
  auto significand = std::uint32_t(whole) + (fraction > 0.5 ? 1 : 0);
  if (significand == 1000000) {
    significand = 100000;
    ++exponent;
  }
  char digits[6];
  SixDigits(digits, significand);
  return GeneralText(out, digits, exponent);
}

}  // namespace quorbel
