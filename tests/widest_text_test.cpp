// Every array form and every record filled with the widest text of each of
// its elements, over many runs of a line each: with the room checks live,
// a run that takes more elements than its reserved room, or a value whose
// text outgrows the room its form claims, stops the test.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "reference_report.h"
#include "report_harness.h"

namespace quorbel::testing {
namespace {

using builder::Bytes;
using builder::M3Builder;

// Bits of floats whose texts are the longest "%g" writes: 12 bytes, from
// the sign to the last exponent digit.
constexpr std::uint32_t kWidestFloats[] = {
    0x80800000u,  // -1.17549e-38
    0xFF7FFFFFu,  // -3.40282e+38
    std::bit_cast<std::uint32_t>(-0.000123457f),
    std::bit_cast<std::uint32_t>(-1.23457e-05f),
};

// `size` bytes of `words` repeated, little-endian.
Bytes Repeated(std::size_t size, std::initializer_list<std::uint32_t> words, std::size_t width) {
  Bytes bytes(size);
  const std::vector<std::uint32_t> cycle(words);
  for (std::size_t at = 0, k = 0; at + width <= size; at += width, ++k) {
    std::memcpy(bytes.data() + at, &cycle[k % cycle.size()], width);
  }
  return bytes;
}

TEST(WidestText, ArrayFormsOverManyRuns) {
  // About 100 KiB of each block: hundreds of runs, several buffers of text.
  constexpr std::size_t kBytes = 100 << 10;
  const std::initializer_list<std::uint32_t> floats = {kWidestFloats[0], kWidestFloats[1],
                                                       kWidestFloats[2], kWidestFloats[3]};
  struct Case {
    std::string_view tag;
    std::size_t elementSize;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {"U8__", 1, Repeated(kBytes, {'&', '<', '>'}, 1)},
      {"CHAR", 1, Repeated(kBytes, {'&'}, 1)},
      {"U16_", 2, Repeated(kBytes, {0xFFFF, 0x8000}, 2)},
      {"I32_", 4, Repeated(kBytes, {0x80000000u, std::uint32_t(-1999999999)}, 4)},
      {"U32_", 4, Repeated(kBytes, {0xFFFFFFFFu, 4000000000u}, 4)},
      {"REAL", 4, Repeated(kBytes, floats, 4)},
      {"VEC2", 8, Repeated(kBytes, floats, 4)},
      {"VEC3", 12, Repeated(kBytes, floats, 4)},
      {"VEC4", 16, Repeated(kBytes, floats, 4)},
      {"QUAT", 16, Repeated(kBytes, floats, 4)},
      {"IREF", 64, Repeated(kBytes, floats, 4)},
      {"BNDS", 28, Repeated(kBytes, floats, 4)},
  };
  for (const Case& c : cases) {
    M3Builder model;
    model.AddBlock(c.tag, std::uint32_t(c.bytes.size() / c.elementSize), c.bytes);
    const Bytes file = model.Build();
    EXPECT_TRUE(reference::SameText(Report(file), reference::Report(file))) << c.tag;
  }
}

// The widest value of each row of a layout, written into a record.
void FillWidest(Bytes& record, const reference::Row& row) {
  using F = reference::Form;
  const auto put = [&](std::uint32_t at, std::uint32_t value, std::size_t width) {
    if (at + width <= record.size()) std::memcpy(record.data() + at, &value, width);
  };
  const std::uint32_t at = row.offset;
  switch (row.form) {
    case F::kU32:
    case F::kGroup32:
      for (std::uint32_t k = 0; k != row.count; ++k) put(at + 4 * k, 0xFFFFFFFFu, 4);
      return;
    case F::kI32:
      return put(at, 0x80000000u, 4);
    case F::kU16:
    case F::kGroup16:
      for (std::uint32_t k = 0; k != row.count; ++k) put(at + 2 * k, 0xFFFF, 2);
      return;
    case F::kI16:
      return put(at, 0x8000, 2);
    case F::kF32:
      return put(at, kWidestFloats[0], 4);
    case F::kVec3:
    case F::kQuad:
    case F::kMatrix:
    case F::kBounds: {
      const std::uint32_t floats = row.form == F::kVec3     ? 3
                                   : row.form == F::kQuad   ? 4
                                   : row.form == F::kBounds ? 7
                                                            : 16;
      for (std::uint32_t k = 0; k != floats; ++k) put(at + 4 * k, kWidestFloats[k % 4], 4);
      return;
    }
    case F::kReference:
    case F::kReferences:
      for (std::uint32_t k = 0; k != 2 * row.count; ++k) put(at + 4 * k, 0xFFFFFFFFu, 4);
      return;
    case F::kAnimationReference:
      put(at, 0xFFFF, 2);
      put(at + 2, 0xFFFF, 2);
      return put(at + 4, 0xFFFFFFFFu, 4);
  }
}

TEST(WidestText, RecordsOfWidestFields) {
  for (const std::string_view tag : reference::RecordArrayTags()) {
    const reference::Layout& layout = *reference::RecordLayout(tag);
    Bytes record(layout.size, 0);
    for (const reference::Row& row : layout.rows) FillWidest(record, row);
    Bytes block;
    for (int i = 0; i != 3; ++i) block.insert(block.end(), record.begin(), record.end());
    M3Builder model;
    model.AddBlock(tag, 3, block);
    const Bytes file = model.Build();
    EXPECT_TRUE(reference::SameText(Report(file), reference::Report(file))) << tag;
  }
}

}  // namespace
}  // namespace quorbel::testing
