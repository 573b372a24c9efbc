// The animation data blocks: one record layout under five tags, which
// differ only in the label of the data reference.
#include <gtest/gtest.h>

#include <string>

#include "report_harness.h"

namespace quorbel::testing {
namespace {

using builder::Bytes;
using builder::ByteWriter;

struct TagCase {
  std::string_view tag;
  std::string_view dataLabel;
};

constexpr TagCase kTags[] = {{"SDEV", "DataEVNT"},
                             {"SD3V", "DataVEC3"},
                             {"SDR3", "DataREAL"},
                             {"SD4Q", "DataQUAT"},
                             {"SDMB", "DataBNDS"}};

// Timeline {0, 4}, Flags all ones, TimeLength 12, data {16, 20}: each word
// its own offset but the flags.
const Bytes kRecord = ByteWriter().U32(0).U32(4).U32(0xFFFFFFFF).U32(12).U32(16).U32(20).Take();

std::string RecordText(std::string_view dataLabel) {
  const std::string header =
      "<b>TimelineI32 = </b> [0]:</b> <a href='#i_4'>#4</a></br>"
      "<b>Flags = </b>4294967295</br>"
      "<b>TimeLength = </b>12</br>";
  return header + "<b>" + std::string(dataLabel) + " = </b> [16]:</b> <a href='#i_20'>#20</a></br>";
}

TEST(AnimationData, SameBytesUnderEachTagDifferOnlyInTheDataLabel) {
  for (const TagCase& c : kTags) {
    EXPECT_EQ(BlockBody(c.tag, 1, kRecord), RecordText(c.dataLabel) + "</br>") << c.tag;
  }
}

TEST(AnimationData, RecordsFollowOneAnotherEachWithItsSeparator) {
  const Bytes two = ByteWriter().Raw(kRecord).U32(1).U32(2).U32(3).U32(4).U32(5).U32(6).Take();
  for (const TagCase& c : kTags) {
    const std::string second =
        "<b>TimelineI32 = </b> [1]:</b> <a href='#i_2'>#2</a></br>"
        "<b>Flags = </b>3</br><b>TimeLength = </b>4</br><b>" +
        std::string(c.dataLabel) + " = </b> [5]:</b> <a href='#i_6'>#6</a></br>";
    EXPECT_EQ(BlockBody(c.tag, 2, two), RecordText(c.dataLabel) + "</br>" + second + "</br>")
        << c.tag;
    EXPECT_EQ(BlockBody(c.tag, 0, {}), "") << c.tag;
  }
}

}  // namespace
}  // namespace quorbel::testing
