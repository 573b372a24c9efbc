// Record sections for tests: the section body of an array of records, and
// the expected texts of reference and animation reference lines.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "report_harness.h"

namespace quorbel::testing {

// The section body of a block holding `records`.
template <typename Record, std::size_t N>
std::string Body(std::string_view tag, const std::array<Record, N>& records) {
  return RecordsBody(tag, std::span<const Record>(records));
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
