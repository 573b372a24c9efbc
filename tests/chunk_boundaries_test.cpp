// Blocks larger than one read request. The reader takes a block in requests
// of about 1 MiB of whole elements, so an element size that does not divide
// 1 MiB puts the end of each request a little before the 1 MiB mark. Each
// test cuts blocks just before, at and just after such an end and compares
// the whole report with the plain rendering of the file's bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "reference_report.h"
#include "report_harness.h"

namespace quorbel::testing {
namespace {

using builder::Bytes;
using builder::M3Builder;
using builder::TagNamed;

constexpr std::uint32_t kRequestBytes = 1u << 20;

// Elements of `size` bytes in one request.
constexpr std::uint32_t PerRequest(std::uint32_t size) { return kRequestBytes / size; }

::testing::AssertionResult ReportsAgree(const Bytes& file) {
  return reference::SameText(Report(file), reference::Report(file));
}

// Each 32-bit word holds its own offset in the block, so that a record read
// from the wrong place shows where it came from.
Bytes WordsHoldingTheirOffsets(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t at = 0; at + 4 <= size; at += 4) {
    const auto word = std::uint32_t(at);
    std::memcpy(&bytes[at], &word, 4);
  }
  return bytes;
}

// Floats counting up from 1, exact in six digits.
Bytes CountingFloats(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t at = 0; at + 4 <= size; at += 4) {
    const float value = float(at / 4 + 1);
    std::memcpy(&bytes[at], &value, 4);
  }
  return bytes;
}

// Bytes of every value, markup characters and NUL among them, that never
// repeat with a period that divides a request.
Bytes ScrambledBytes(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i != size; ++i) bytes[i] = std::uint8_t((i * 2654435761u) >> 24);
  return bytes;
}

struct BlockCase {
  std::string_view tag;
  std::uint32_t elementSize;
  Bytes (*fill)(std::size_t);
};

TEST(ChunkBoundaries, BlocksCutJustBeforeAtAndJustAfterTheEndOfARequest) {
  const BlockCase cases[] = {
      {"REGN", 28, WordsHoldingTheirOffsets},
      {"STC_", 140, WordsHoldingTheirOffsets},
      {"LAYR", 352, WordsHoldingTheirOffsets},
      {"VEC3", 12, CountingFloats},
      {"U8__", 1, ScrambledBytes},
      {"U16_", 2, ScrambledBytes},
  };

  for (const BlockCase& c : cases) {
    // Three entries over one block: one element short of a full request,
    // a full request, and one element into the next.
    const std::uint32_t full = PerRequest(c.elementSize);
    M3Builder model;
    const std::uint32_t block = model.AddBlock(c.tag, full - 1, c.fill((full + 1) * c.elementSize));
    model.AddEntry(TableEntry{TagNamed(c.tag), model.OffsetOf(block), full, 0});
    model.AddEntry(TableEntry{TagNamed(c.tag), model.OffsetOf(block), full + 1, 0});
    EXPECT_TRUE(ReportsAgree(model.Build())) << c.tag;
  }
}

TEST(ChunkBoundaries, BlocksThatTheEndOfTheFileCutsNearTheEndOfARequest) {
  // The block is the last thing in the file, which ends after `present` of
  // its bytes; the bytes past the end read as zeros.
  constexpr std::uint32_t kSize = 28;
  constexpr std::uint32_t kFull = PerRequest(kSize);
  for (const std::uint32_t present : {kFull * kSize - 5, kFull * kSize, kFull * kSize + 5}) {
    M3Builder model;
    model.AddEntry(TableEntry{TagNamed("REGN"), 0, kFull + 2, 0});
    const auto end = std::uint32_t(model.Build().size());
    M3Builder atEnd;
    atEnd.AddEntry(TableEntry{TagNamed("REGN"), end, kFull + 2, 0});
    Bytes file = atEnd.Build();
    ASSERT_EQ(file.size(), end);
    const Bytes block = WordsHoldingTheirOffsets(present);
    file.insert(file.end(), block.begin(), block.end());
    EXPECT_TRUE(ReportsAgree(file)) << present;
  }
}

TEST(ChunkBoundaries, TableReadInSeveralRequestsWithABlockReadBetweenEach) {
  // Three requests of table entries; every entry's section reads a block
  // elsewhere in the file, so each request of the table must go back to
  // where the table left off.
  constexpr std::uint32_t kEntries = 2 * PerRequest(16) + 2;
  M3Builder model;
  std::vector<std::uint32_t> words(kEntries);
  for (std::uint32_t i = 0; i != kEntries; ++i) words[i] = 7 * i;
  const std::uint32_t block = model.AddRecords("U32_", std::span<const std::uint32_t>(words));
  const std::uint32_t start = model.OffsetOf(block);
  const char* const tags[] = {"U32_", "U16_", "NONE", "U8__"};
  while (model.EntryCount() != kEntries) {
    const std::uint32_t i = model.EntryCount();
    model.AddEntry(TableEntry{TagNamed(tags[i % 4]), start + 4 * i, 1 + i % 3, i});
  }
  EXPECT_TRUE(ReportsAgree(model.Build()));
}

// A block of text: `size` bytes of every value but NUL, with a NUL at each
// of `nuls`.
Bytes TextWithNuls(std::size_t size, std::initializer_list<std::size_t> nuls) {
  Bytes text = ScrambledBytes(size);
  for (std::uint8_t& byte : text) byte = byte == 0 ? 'z' : byte;
  for (const std::size_t at : nuls) text.at(at) = 0;
  return text;
}

TEST(ChunkBoundaries, CharTextAcrossRequests) {
  struct TextCase {
    std::uint32_t count;
    Bytes bytes;
  };
  constexpr std::uint32_t kFull = kRequestBytes;
  const TextCase cases[] = {
      // No NUL: the text runs on into the next request, to the last byte.
      {kFull + 1, TextWithNuls(kFull + 1, {})},
      {kFull, TextWithNuls(kFull, {})},
      // The first NUL lies in the second request, or is its first byte.
      {2 * kFull, TextWithNuls(2 * kFull, {kFull + 100, kFull + 200})},
      {kFull + 10, TextWithNuls(kFull + 10, {kFull})},
      // The first NUL ends the first request, or lies early in it: nothing
      // of the later requests is shown.
      {kFull + 10, TextWithNuls(kFull + 10, {kFull - 1, kFull + 5})},
      {2 * kFull + 10, TextWithNuls(2 * kFull + 10, {10})},
  };
  M3Builder model;
  for (const TextCase& c : cases) model.AddBlock("CHAR", c.count, c.bytes);
  EXPECT_TRUE(ReportsAgree(model.Build()));
}

}  // namespace
}  // namespace quorbel::testing
