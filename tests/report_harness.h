// Conversions held in memory, and the markup of section frames, for exact
// comparisons of report text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "capped_sink.h"
#include "m3builder/m3_builder.h"
#include "sections/convert.h"
#include "string_sink.h"

namespace quorbel::testing {

struct ReportRun {
  std::string text;
  ConversionResult result;
};

// The most report that a conversion held in memory keeps.
inline constexpr std::size_t kReportCap = std::size_t(128) << 20;

inline ReportRun Convert(const builder::Bytes& file) {
  MemoryInput input(file);
  fuzz::CappedStringSink sink(kReportCap);
  ConversionResult result = quorbel::Convert(input, sink);
  return {std::move(sink.text), result};
}

inline std::string Report(const builder::Bytes& file) { return Convert(file).text; }

inline std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

// "<div><a name='a_OFFSET'></a><h3>0xOFFSET TAG [COUNT]</h3>\n"
inline std::string Heading(std::uint32_t offset, std::string_view tag, std::uint32_t count) {
  return "<div><a name='a_" + Hex(offset) + "'></a><h3>0x" + Hex(offset) + " " + std::string(tag) +
         " [" + std::to_string(count) + "]</h3>\n";
}

// The text between the heading of the table's last entry and the closing
// tags of its section and of the outer section. When the report does not
// end so, "<malformed report>" and the start of the report (not the whole of
// a report that may be huge), for the caller's comparison to show.
inline std::string LastSectionBody(const builder::M3Builder& model) {
  const std::string report = Report(model.Build());
  const std::uint32_t last = model.EntryCount() - 1;
  const std::string heading = "<div><a name='a_" + Hex(model.OffsetOf(last)) + "'></a><h3>";
  const std::size_t start = report.rfind(heading);
  const std::string_view end = "</div>\n</div>\n";
  if (start == std::string::npos || report.size() < end.size() ||
      report.compare(report.size() - end.size(), end.size(), end) != 0) {
    return "<malformed report>" + report.substr(0, 4096);
  }
  const std::size_t body = report.find("</h3>\n", start) + 6;
  return report.substr(body, report.size() - end.size() - body);
}

// The body of the section of one block of `count` elements held in `bytes`.
inline std::string BlockBody(std::string_view tag, std::uint32_t count, builder::Bytes bytes) {
  builder::M3Builder model;
  model.AddBlock(tag, count, std::move(bytes));
  return LastSectionBody(model);
}

}  // namespace quorbel::testing
