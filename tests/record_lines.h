// Record sections for tests: records made from bytes, the section body of
// an array of records, and the expected texts of reference and animation
// reference lines.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "reference_report.h"
#include "report_harness.h"

namespace quorbel::testing {

// The bytes of one record whose every 32-bit word holds its own offset, so
// that a field read from the wrong place shows where it came from, changed
// where a field is of another kind.
class OffsetRecord {
 public:
  explicit OffsetRecord(std::uint32_t size) : bytes_(size) {
    for (std::uint32_t at = 0; at + 4 <= size; at += 4) Put(at, at);
  }
  // The two 16-bit halves of the word at `offset` hold their own offsets.
  OffsetRecord& Halves(std::uint32_t offset) {
    return U16(offset, std::uint16_t(offset)).U16(offset + 2, std::uint16_t(offset + 2));
  }
  // `count` floats from `offset`, each holding its offset plus `fraction`.
  OffsetRecord& Floats(std::uint32_t offset, std::uint32_t count, float fraction = 0.5f) {
    for (std::uint32_t at = offset; at != offset + 4 * count; at += 4) {
      Put(at, float(at) + fraction);
    }
    return *this;
  }
  OffsetRecord& U32(std::uint32_t offset, std::uint32_t value) { return Put(offset, value); }
  OffsetRecord& U16(std::uint32_t offset, std::uint16_t value) { return Put(offset, value); }
  OffsetRecord& F32(std::uint32_t offset, float value) { return Put(offset, value); }
  builder::Bytes Take() { return std::move(bytes_); }

 private:
  template <typename T>
  OffsetRecord& Put(std::uint32_t offset, T value) {
    if (offset + sizeof(T) > bytes_.size()) throw std::out_of_range("past the record");
    std::memcpy(bytes_.data() + offset, &value, sizeof(T));
    return *this;
  }
  builder::Bytes bytes_;
};

// One record of a tag made from bytes, and the lines it gives.
struct RecordCase {
  std::string_view tag;
  builder::Bytes bytes;
  std::string text;
};

// A block of the one record gives its lines and the separator; the plain
// rendering of the bytes gives the same lines, so that tests of many
// records can rely on it.
inline void ExpectRecordLines(const RecordCase& c) {
  EXPECT_EQ(BlockBody(c.tag, 1, c.bytes), c.text + "</br>") << c.tag;
  const reference::Layout* layout = reference::RecordLayout(c.tag);
  ASSERT_NE(layout, nullptr) << c.tag;
  EXPECT_EQ(layout->size, c.bytes.size()) << c.tag;
  EXPECT_EQ(reference::RecordText(*layout, c.bytes), c.text) << c.tag << ", plain rendering";
}

// "<b>label = </b> [count]:</b> <a href='#i_index'>#index</a></br>"
inline std::string RefLine(std::string_view label, std::uint32_t count, std::uint32_t index) {
  const std::string i = std::to_string(index);
  return "<b>" + std::string(label) + " = </b> [" + std::to_string(count) + "]:</b> <a href='#i_" +
         i + "'>#" + i + "</a></br>";
}

// "<b>label = </b><b> [Flags: f, AnimFlags: a] </b> <a href='#id_ID'>#ID</a></br>",
// ID being the animation id in hexadecimal as given.
inline std::string AnimLine(std::string_view label, std::uint16_t flags, std::uint16_t animFlags,
                            std::string_view id) {
  return "<b>" + std::string(label) + " = </b><b> [Flags: " + std::to_string(flags) +
         ", AnimFlags: " + std::to_string(animFlags) + "] </b> <a href='#id_" + std::string(id) +
         "'>#" + std::string(id) + "</a></br>";
}

// The lines of one record, one after another.
inline std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

}  // namespace quorbel::testing
