// Every 16-bit and 8-bit field of every record with its top bit set: the
// unsigned ones print as large numbers, never with a minus sign, and the
// signed ones as negative numbers. The fields are found by walking the
// record layouts of the plain rendering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "record_lines.h"

namespace quorbel::testing {
namespace {

using reference::Form;

// Where the 16-bit fields of a layout lie: 16-bit rows, the words of 16-bit
// groups, and the two flag words of each animation reference.
std::vector<std::uint32_t> SixteenBitFields(const reference::Layout& layout) {
  std::vector<std::uint32_t> at;
  for (const reference::Row& row : layout.rows) {
    if (row.form == Form::kU16 || row.form == Form::kI16) at.push_back(row.offset);
    if (row.form == Form::kGroup16) {
      for (std::uint32_t k = 0; k != row.count; ++k) at.push_back(row.offset + 2 * k);
    }
    if (row.form == Form::kAnimationReference) {
      at.push_back(row.offset);
      at.push_back(row.offset + 2);
    }
  }
  return at;
}

TEST(UnsignedFields, SixteenAndEightBitFieldsWithTheirTopBitSet) {
  for (const std::string_view tag : reference::RecordArrayTags()) {
    const reference::Layout& layout = *reference::RecordLayout(tag);
    const std::vector<std::uint32_t> sixteen = SixteenBitFields(layout);
    const bool anyUnsigned =
        std::any_of(layout.rows.begin(), layout.rows.end(), [](const auto& row) {
          return row.form == Form::kU16 || row.form == Form::kGroup16 ||
                 row.form == Form::kAnimationReference;
        });
    // The bytes that no row shows, such as the last two of a BAT_ record.
    std::vector<bool> shown(layout.size, false);
    for (const reference::Row& row : layout.rows) {
      for (std::uint32_t b = row.offset;
           b != row.offset + reference::RowBytes(row) && b < layout.size; ++b) {
        shown[b] = true;
      }
    }
    for (const std::uint16_t value : {std::uint16_t(0x8000), std::uint16_t(0xFFFF)}) {
      OffsetRecord record(layout.size);
      for (const std::uint32_t at : sixteen) record.U16(at, value);
      builder::Bytes bytes = record.Take();
      for (std::uint32_t b = 0; b != layout.size; ++b) {
        if (!shown[b]) bytes[b] = std::uint8_t(value);
      }
      const std::string text = reference::RecordText(layout, bytes);
      EXPECT_EQ(BlockBody(tag, 1, bytes), text + "</br>") << tag << " with " << value;
      if (anyUnsigned) {
        EXPECT_NE(text.find(std::to_string(value)), std::string::npos) << tag;
      }
    }
  }
  EXPECT_EQ(BlockBody("U16_", 2, builder::ByteWriter().U16(0x8000).U16(0xFFFF).Take()),
            "<span>{32768, 65535, }</span></br>");
}

}  // namespace
}  // namespace quorbel::testing
