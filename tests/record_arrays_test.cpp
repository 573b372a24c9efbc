// The shape that every record array section shares, over every tag that has
// one: each record's lines followed by the separator "</br>", nothing for a
// count of 0, and the size rule applied to the tag's own record size.
#include <gtest/gtest.h>

#include <algorithm>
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
using builder::TagNamed;

struct RecordTag {
  std::string_view tag;
  std::uint32_t size;
};

constexpr RecordTag kRecordTags[] = {
    {"SEQS", 88}, {"STG_", 16}, {"STC_", 140}, {"STS_", 24},  {"SDEV", 24},
    {"SD3V", 24}, {"SDR3", 24}, {"SD4Q", 24},  {"SDMB", 24},  {"DIV_", 36},
    {"REGN", 28}, {"BAT_", 16}, {"MSEC", 68},  {"BONE", 156}, {"ATT_", 16},
    {"EVNT", 96}, {"MATM", 8},  {"MAT_", 212}, {"LAYR", 352},
};

TEST(RecordArrays, TheTableNamesEveryRecordTag) {
  std::vector<std::string_view> tags;
  for (const RecordTag& c : kRecordTags) tags.push_back(c.tag);
  std::sort(tags.begin(), tags.end());
  EXPECT_EQ(tags, reference::RecordArrayTags());
}

// Two records whose every word holds its own offset in the block, so that
// the second differs from the first in every word.
Bytes TwoRecords(std::uint32_t size) {
  Bytes bytes(2 * size);
  for (std::uint32_t at = 0; at + 4 <= bytes.size(); at += 4) std::memcpy(&bytes[at], &at, 4);
  return bytes;
}

TEST(RecordArrays, EachRecordFollowedByTheSeparator) {
  for (const RecordTag& c : kRecordTags) {
    const reference::Layout* layout = reference::RecordLayout(c.tag);
    ASSERT_NE(layout, nullptr) << c.tag;
    ASSERT_EQ(layout->size, c.size) << c.tag;
    const Bytes bytes = TwoRecords(c.size);
    const std::span<const std::uint8_t> all(bytes);
    const std::string first = reference::RecordText(*layout, all.first(c.size));
    const std::string second = reference::RecordText(*layout, all.subspan(c.size));
    EXPECT_EQ(BlockBody(c.tag, 0, bytes), "") << c.tag;
    EXPECT_EQ(BlockBody(c.tag, 1, bytes), first + "</br>") << c.tag;
    EXPECT_EQ(BlockBody(c.tag, 2, bytes), first + "</br>" + second + "</br>") << c.tag;
  }
}

TEST(RecordArrays, SizeRuleCountsInTheTagsRecordSize) {
  // The most records whose byte size stays below 2^32 - 1, and one more.
  for (const RecordTag& c : kRecordTags) {
    const std::uint32_t most = std::uint32_t(0xFFFFFFFEu / c.size);
    for (const std::uint32_t count : {most, most + 1}) {
      M3Builder model;
      model.AddEntry(TableEntry{TagNamed(c.tag), 0, count, 0});
      const Bytes file = model.Build();
      MemoryInput input(file);
      // The first MiB of the report, then the run stops.
      fuzz::CappedSink sink(std::size_t(1) << 20);
      const ConversionResult result = quorbel::Convert(input, sink);
      ASSERT_EQ(result.oversized.has_value(), count != most) << c.tag << " " << count;
      if (result.oversized) {
        EXPECT_EQ(result.oversized->elementSize, c.size) << c.tag;
      }
    }
  }
}

}  // namespace
}  // namespace quorbel::testing
