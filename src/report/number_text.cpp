#include "report/number_text.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>

namespace quorbel {

namespace {

// The exact text: the float's binary value, widened to double, rounded to
// 6 significant digits.
char* ExactFloatText(char* out, float value) {
  return std::to_chars(out, out + kFloatRoom, double(value), std::chars_format::general, 6).ptr;
}

// 10^n for n from kLeastPower to 43, each the double nearest to it: the
// powers that scale floats to six digits, and the thresholds of their
// decimal exponents.
constexpr int kLeastPower = -37;
constexpr double kPowersOfTen[] = {
    1e-37, 1e-36, 1e-35, 1e-34, 1e-33, 1e-32, 1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26,
    1e-25, 1e-24, 1e-23, 1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14,
    1e-13, 1e-12, 1e-11, 1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,
    1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,
    1e11,  1e12,  1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22,
    1e23,  1e24,  1e25,  1e26,  1e27,  1e28,  1e29,  1e30,  1e31,  1e32,  1e33,  1e34,
    1e35,  1e36,  1e37,  1e38,  1e39,  1e40,  1e41,  1e42,  1e43,
};

static_assert(std::size(kPowersOfTen) == 43 - kLeastPower + 1);

// The scaled values below carry this many bits below the point: far more
// than the two roundings of the scaling (below 1e-9 for a value under
// 10^6) can disturb. A fraction within two of these units of one half is
// near a rounding tie, where the exact path decides.
constexpr int kFractionBits = 20;
constexpr std::uint64_t kHalf = std::uint64_t(1) << (kFractionBits - 1);
constexpr std::uint64_t kFractionMask = (std::uint64_t(1) << kFractionBits) - 1;

// What scales the normal floats of one binade, those of one exponent
// field, into six digits. Their decimal exponent is `lowExponent`, or one
// more for those from `threshold` up (compared as bits, which order
// positive floats as their values do). The threshold is the float nearest
// the power of ten: a float between the two lies within half a float unit
// of the power, scales to just under 10^5 or to 10^6, and rounds to the
// power's own text either way.
struct Binade {
  // 10^(5 - lowExponent) × 2^kFractionBits, then 10^(4 - lowExponent) × 2^kFractionBits.
  double powers[2];
  std::uint32_t threshold;  // the bits of 10^(lowExponent + 1) as a float
  std::int32_t lowExponent;
};

struct Binades {
  constexpr Binades() {
    constexpr double kUnit = double(std::uint64_t(1) << kFractionBits);
    for (int field = 1; field != 255; ++field) {
      // floor((field - 127) × log10 2), exact over this range.
      const int low = ((field - 127) * 78913) >> 18;
      const double next = kPowersOfTen[low + 1 - kLeastPower];
      binades[field] = {{kPowersOfTen[5 - low - kLeastPower] * kUnit,
                         kPowersOfTen[4 - low - kLeastPower] * kUnit},
                        next > double(std::numeric_limits<float>::max())
                            ? 0x7F800000u
                            : std::bit_cast<std::uint32_t>(float(next)),
                        low};
    }
  }
  Binade binades[256] = {};
};
constexpr Binades kBinades;

// The three digits of each number below 1000, first digit in the lowest
// byte, and in the highest byte how many of them run up to the last that
// is not '0' (0 for 000).
struct Triples {
  constexpr Triples() {
    for (std::uint32_t n = 0; n != 1000; ++n) {
      const std::uint32_t length = n % 10 ? 3 : n / 10 % 10 ? 2 : n / 100 ? 1 : 0;
      triples[n] = ('0' + n / 100) | ('0' + n / 10 % 10) << 8 | ('0' + n % 10) << 16 | length << 24;
    }
  }
  std::uint32_t triples[1000] = {};
};
constexpr Triples kTriples;

void Store(char* out, std::uint64_t bytes) { std::memcpy(out, &bytes, sizeof bytes); }

// The two digits of a number below 100.
void TwoDigits(char* out, std::uint32_t value) {
  const auto digits = std::uint16_t(kTriples.triples[value] >> 8);
  std::memcpy(out, &digits, 2);
}

// General notation of a six-digit significand from 100000 to 999999 times
// 10^(exponent - 5), as "%g" writes it: fixed for exponents from -4 to 5,
// else d.ddddde±XX; trailing zeros and a bare point are dropped. The digits
// stay in one register, first digit in the lowest byte, and go out in
// 8-byte stores, which may reach past the returned end but stay within
// kFloatRoom bytes of the float text's start.
char* GeneralText(char* out, std::uint32_t significand, int exponent) {
  const std::uint32_t high = kTriples.triples[significand / 1000];
  const std::uint32_t low = kTriples.triples[significand % 1000];
  const std::uint64_t digits = (high & 0xFFFFFFu) | std::uint64_t(low & 0xFFFFFFu) << 24;
  // The place of the last digit that is not '0' (the first never is),
  // picked by a mask: whether the low three are all zeros varies.
  const int lowLength = int(low >> 24);
  const int highLast = int(high >> 24) - 1;
  const int last = highLast + ((2 + lowLength - highLast) & -int(lowLength != 0));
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
  if (exponent >= 0) {
    // The whole digits, then the point and the rest.
    const int whole = exponent + 1;
    Store(out, digits);
    out[whole] = '.';
    Store(out + whole + 1, digits >> (8 * whole));
    return out + (last >= whole ? last + 2 : whole);
  }
  // "0.", the zeros after the point, then the digits.
  const int zeros = -exponent - 1;
  std::memcpy(out, "0.000000", 8);
  Store(out + 2 + zeros, digits);
  return out + 3 + zeros + last;
}

// The digits of a number below 1000, without leading zeros.
char* ShortText(char* out, std::uint32_t value) {
  const int length = 1 + (value >= 10) + (value >= 100);
  const std::uint32_t digits = kTriples.triples[value] >> (8 * (3 - length));
  std::memcpy(out, &digits, 4);
  return out + length;
}

// Three digits, with leading zeros.
char* TripleText(char* out, std::uint32_t value) {
  std::memcpy(out, &kTriples.triples[value], 4);
  return out + 3;
}

// Zeros, subnormals, infinities and NaNs. Infinities and NaNs are spelt here
// as "%g" spells them: std::to_chars differs between standard libraries on
// NaNs (one writes the negative quiet NaN as "-nan(ind)").
char* UncommonFloatText(char* out, float value) {
  if (value != 0 && std::isfinite(value)) return ExactFloatText(out, value);
  *out = '-';
  out += std::signbit(value);
  const std::string_view text = value == 0 ? "0" : std::isnan(value) ? "nan" : "inf";
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

}  // namespace

// Groups of three digits, the first without leading zeros.
char* DecimalText(char* out, std::uint32_t value) {
  if (value < 1000) return ShortText(out, value);
  if (value < 1000000) return TripleText(ShortText(out, value / 1000), value % 1000);
  if (value < 1000000000) {
    out = ShortText(out, value / 1000000);
  } else {
    out = ShortText(out, value / 1000000000);
    out = TripleText(out, value / 1000000 % 1000);
  }
  return TripleText(TripleText(out, value / 1000 % 1000), value % 1000);
}

// A normal float is scaled by a power of ten into [10^5, 10^6) in double,
// in fixed point with kFractionBits below the point, and rounded to an
// integer: six significant digits. The scaling is off by far less than a
// unit of the fixed point, so the rounding is the exact one unless the
// fraction lies near one half, where the exact path decides.
char* FloatText(char* out, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t field = (bits >> 23) & 0xFF;
  if (field - 1 >= 254) [[unlikely]]
    return UncommonFloatText(out, value);
  const std::uint32_t magnitudeBits = bits & 0x7FFFFFFFu;
  const Binade& binade = kBinades.binades[field];
  const bool highBinade = magnitudeBits >= binade.threshold;
  const double scale = binade.powers[highBinade];
  const auto scaled =
      std::uint64_t(std::int64_t(double(std::bit_cast<float>(magnitudeBits)) * scale));
  if ((scaled & kFractionMask) - (kHalf - 2) < 4) [[unlikely]]
    return ExactFloatText(out, value);
  auto significand = std::uint32_t((scaled + kHalf) >> kFractionBits);
  int exponent = binade.lowExponent + highBinade;
  // 999999.5 and above round up to 10^6; so may a value just under a
  // power of ten whose double is below it.
  if (significand >= 1000000) [[unlikely]] {
    significand = 100000;
    ++exponent;
  }
  *out = '-';
  return GeneralText(out + (bits >> 31), significand, exponent);
}

}  // namespace quorbel
