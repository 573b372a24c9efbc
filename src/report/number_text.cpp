#include "report/number_text.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>

namespace quorbel {

namespace {

// The exact text: the float's binary value, widened to double, rounded to
// 6 significant digits.
char* ExactFloatText(char* out, float value) {
  return std::to_chars(out, out + kMaxNumberText, double(value), std::chars_format::general, 6)
      .ptr;
}

// 10^n for n from kLeastPower to 50, each the double nearest to it: the
// powers that scale floats to six digits.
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

static_assert(std::size(kPowersOfTen) == 50 - kLeastPower + 1);

// The scaled values below carry this many bits below the point: far more
// than the two roundings of the scaling (below 1e-9 for a value under
// 10^6) can disturb. A fraction within two of these units of one half is
// near a rounding tie, where the exact path decides.
constexpr int kFractionBits = 20;
constexpr std::uint64_t kHalf = std::uint64_t(1) << (kFractionBits - 1);
constexpr std::uint64_t kFractionMask = (std::uint64_t(1) << kFractionBits) - 1;
constexpr std::int64_t kMillion = std::int64_t(1000000) << kFractionBits;

// The powers of ten in the fixed point of the scaled values: exact, as
// the scaling is by a power of two.
struct ScaledPowers {
  constexpr ScaledPowers() {
    for (std::size_t i = 0; i != std::size(kPowersOfTen); ++i) {
      values[i] = kPowersOfTen[i] * double(std::uint64_t(1) << kFractionBits);
    }
  }
  double values[std::size(kPowersOfTen)] = {};
};
constexpr ScaledPowers kScaledPowers;

// 10^n × 2^kFractionBits.
double ScaledPowerOfTen(int n) { return kScaledPowers.values[n - kLeastPower]; }

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void TwoDigits(char* out, std::uint32_t value) { std::memcpy(out, kDigitPairs + 2 * value, 2); }

std::uint64_t DigitPair(std::uint32_t value) {
  std::uint16_t pair;
  std::memcpy(&pair, kDigitPairs + 2 * value, 2);
  return pair;
}

void Store(char* out, std::uint64_t bytes) { std::memcpy(out, &bytes, sizeof bytes); }

// General notation of a six-digit significand from 100000 to 999999 times
// 10^(exponent - 5), as "%g" writes it: fixed for exponents from -4 to 5,
// else d.ddddde±XX; trailing zeros and a bare point are dropped. The digits
// stay in one register, first digit in the lowest byte, and go out in
// 8-byte stores, which may reach up to 16 bytes past the returned end. The
// fixed forms are chosen without branches: values below 1 and above it
// come mixed in most arrays.
char* GeneralText(char* out, std::uint32_t significand, int exponent) {
  const std::uint64_t digits = DigitPair(significand / 10000) |
                               DigitPair(significand / 100 % 100) << 16 |
                               DigitPair(significand % 100) << 32;
  // The place of the last digit that is not '0' (the first never is).
  const int last = (63 - std::countl_zero((digits ^ 0x303030303030u) | 1)) / 8;
  if (exponent < -4 || exponent >= 6) [[unlikely]] {
    out[0] = char(digits);
    out[1] = '.';
    Store(out + 2, digits >> 8);
    out += last > 0 ? last + 2 : 1;
    out[0] = 'e';
    out[1] = exponent < 0 ? '-' : '+';
    TwoDigits(out + 2, std::uint32_t(exponent < 0 ? -exponent : exponent));
    return out + 4;
  }
  // At least 1: the whole digits, then the point and the rest.
  // Below 1: "0.", the zeros after the point, then all the digits.
  // One or the other is picked by masks.
  const int whole = exponent + 1;
  const int above = -int(exponent >= 0);
  const auto aboveBits = std::uint64_t(std::int64_t(above));
  std::uint64_t zeroPoint;
  std::memcpy(&zeroPoint, "0.000000", 8);
  Store(out, (digits & aboveBits) | (zeroPoint & ~aboveBits));
  out[(whole & above) | (1 & ~above)] = '.';
  Store(out + (((whole + 1) & above) | ((2 - whole) & ~above)), digits >> ((8 * whole) & above));
  const int sizeAbove = last >= whole ? last + 2 : whole;
  const int sizeBelow = 3 - whole + last;
  return out + ((sizeAbove & above) | (sizeBelow & ~above));
}

}  // namespace

// The float is scaled by a power of ten into [10^5, 10^6) in double, in
// fixed point with kFractionBits below the point, and rounded to an
// integer: six significant digits. The scaling is off by far less than a
// unit of the fixed point, so the rounding is the exact one unless the
// fraction lies near one half, where the exact path decides.
char* FloatText(char* out, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  if ((bits & 0x7F800000u) == 0x7F800000u) return ExactFloatText(out, value);
  char* const start = out;
  *out = '-';
  out += bits >> 31;
  if ((bits & 0x7FFFFFFFu) == 0) {
    *out = '0';
    return out + 1;
  }
  const double magnitude = std::fabs(double(value));
  // Every nonzero float is a normal double: its exponent field is exact.
  const int binaryExponent = int(std::bit_cast<std::uint64_t>(magnitude) >> 52) - 1023;
  // floor(binaryExponent × log10 2) is the decimal exponent or one less:
  // both scalings are made, and the one that lands below 10^6 is taken.
  const int low = (binaryExponent * 78913) >> 18;
  // Selected by a mask: which one it is varies from value to value.
  const auto scaledLow = std::int64_t(magnitude * ScaledPowerOfTen(5 - low));
  const auto scaledHigh = std::int64_t(magnitude * ScaledPowerOfTen(4 - low));
  const std::int64_t isLow = scaledLow < kMillion;
  const auto scaled = std::uint64_t(scaledHigh + ((scaledLow - scaledHigh) & -isLow));
  int exponent = low + 1 - int(isLow);
  if ((scaled & kFractionMask) - (kHalf - 2) < 4) return ExactFloatText(start, value);
  auto significand = std::uint32_t((scaled + kHalf) >> kFractionBits);
  // 999999.5 and above round up to 10^6; a power of ten just under its
  // double can scale to 10^6 itself.
  if (significand >= 1000000) {
    significand = 100000;
    ++exponent;
  }
  return GeneralText(out, significand, exponent);
}

}  // namespace quorbel
