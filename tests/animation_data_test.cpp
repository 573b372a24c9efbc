// The animation data blocks: one record layout under five tags, which
// differ only in the label of the data reference.
#include <gtest/gtest.h>

#include <string>

#include "record_lines.h"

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
  for (const TagCase& c : kTags) ExpectRecordLines({c.tag, kRecord, RecordText(c.dataLabel)});
}

}  // namespace
}  // namespace quorbel::testing
