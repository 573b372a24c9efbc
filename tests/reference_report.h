// A second, plain rendering of the report, made straight from the file's
// bytes: the record layouts written out as tables of offset, form and label,
// numbers through std::to_string and snprintf ("%g" for floats, "%x" for
// hexadecimal). It shares nothing with the tool but the file's bytes, so a
// test can compare whole reports of large models with it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorbel::testing::reference {

// How one row of a record layout is shown.
enum class Form {
  kU32,
  kI32,
  kU16,
  kI16,
  kF32,
  kVec3,
  kQuad,
  kMatrix,
  kBounds,
  kReference,
  kAnimationReference,
  kGroup32,     // `count` u32 words in hexadecimal
  kGroup16,     // `count` u16 words in hexadecimal
  kReferences,  // `count` references back to back, each under the same label
};

struct Row {
  std::uint32_t offset;
  Form form;
  std::string_view label;
  std::uint32_t count = 1;
};

// The bytes of the record that a row shows.
std::uint32_t RowBytes(const Row& row);

struct Layout {
  std::uint32_t size;
  std::vector<Row> rows;
};

// The layout of the records of a record array tag, or nullptr.
const Layout* RecordLayout(std::string_view tag);

// The layout of the records of a tag shown as records, one record or an
// array of them, or nullptr.
const Layout* ShownRecordLayout(std::string_view tag);

// The one line of a CHAR or primitive array block: `count` elements held in
// `block`, which reads as zeros past its end.
std::string ArrayLine(std::string_view tag, std::span<const std::uint8_t> block,
                      std::uint32_t count);

// Every tag whose blocks are record array sections.
const std::vector<std::string_view>& RecordArrayTags();

// The lines of one record (no separator). Bytes past the end of `record`
// read as zero.
std::string RecordText(const Layout& layout, std::span<const std::uint8_t> record);

// The whole report of `file`. Bytes past the end of the file read as zero;
// a block that breaks the size rule ends the report after its heading.
std::string Report(std::span<const std::uint8_t> file);

// Compares two long texts and names the first byte where they part, with
// the text around it, rather than printing both whole.
::testing::AssertionResult SameText(std::string_view actual, std::string_view expected);

}  // namespace quorbel::testing::reference
