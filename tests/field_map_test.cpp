// The field map of the core built for the page, read as its format states
// (report/field_map.h) and held against the model's bytes: for every tag
// that the tag handler table knows, the report is rebuilt from the map
// alone, each line's text made by the plain rendering from the bytes the
// map names, and must be the report byte for byte; every byte of every
// record must belong to exactly one line or hidden run. The report must be
// the console tool's, which writes no map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "m3builder/m3_builder.h"
#include "reference_report.h"
#include "sections/field_map_convert.h"
#include "sections/tag_handler_map.h"
#include "string_sink.h"
#include "tool_runner.h"

namespace quorbel::testing {
namespace {

using builder::Bytes;
using builder::M3Builder;
using reference::Form;

// One entry of the map, decoded from its little-endian bytes.
struct Entry {
  std::uint8_t kind;
  std::uint8_t form;
  std::uint16_t elementSize;
  std::uint32_t index;
  std::uint64_t reportAt;
  std::uint64_t modelAt;
  std::uint32_t length;
  std::uint32_t row;
};

constexpr std::uint8_t kSection = 1;
constexpr std::uint8_t kLine = 2;
// The forms, numbered as the format gives them.
enum : std::uint8_t {
  kValue = 1,
  kReference,
  kAnimationReference,
  kWords,
  kElements,
  kText,
  kElementAfter,
  kHidden,
  kTableEntry,
  kShownAgain,
};
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

std::uint64_t Le(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size) {
  std::uint64_t value = 0;
  for (std::size_t i = size; i-- != 0;)
    value = value << 8 | (at + i < bytes.size() ? bytes[at + i] : 0);
  return value;
}

struct MappedRun {
  std::string report;
  std::vector<Entry> map;
  ConversionResult result;
};

MappedRun ConvertMapped(const Bytes& file) {
  MemoryInput input(file);
  StringSink report;
  StringSink map;
  const ConversionResult result = ConvertWithFieldMap(input, report, map);
  MappedRun run{std::move(report.text), {}, result};
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(map.text.data()),
                                            map.text.size());
  EXPECT_EQ(bytes.size() % 32, 0u) << "the map is not whole entries";
  for (std::size_t at = 0; at + 32 <= bytes.size(); at += 32) {
    run.map.push_back({std::uint8_t(Le(bytes, at, 1)), std::uint8_t(Le(bytes, at + 1, 1)),
                       std::uint16_t(Le(bytes, at + 2, 2)), std::uint32_t(Le(bytes, at + 4, 4)),
                       Le(bytes, at + 8, 8), Le(bytes, at + 16, 8),
                       std::uint32_t(Le(bytes, at + 24, 4)), std::uint32_t(Le(bytes, at + 28, 4))});
  }
  return run;
}

std::string Dec(std::uint64_t value) { return std::to_string(value); }

std::string HexText(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
  return text;
}

// The four characters of the tag stored at `at`, last stored byte first.
std::string TagAt(std::span<const std::uint8_t> file, std::uint64_t at) {
  std::string name;
  for (int i = 3; i >= 0; --i) name += char(Le(file, at + std::uint64_t(i), 1));
  return name;
}

std::string ReferenceText(std::span<const std::uint8_t> file, std::uint64_t at) {
  const std::string index = Dec(Le(file, at + 4, 4));
  return " [" + Dec(Le(file, at, 4)) + "]:</b> <a href='#i_" + index + "'>#" + index + "</a></br>";
}

// The element size of the primitive array tags, and CHAR's.
const std::map<std::string_view, std::uint32_t> kElementSizes = {
    {"CHAR", 1}, {"U8__", 1},  {"U16_", 2},  {"I32_", 4},  {"U32_", 4},  {"REAL", 4},
    {"VEC2", 8}, {"VEC3", 12}, {"VEC4", 16}, {"QUAT", 16}, {"IREF", 64}, {"BNDS", 28},
};

// A layout's rows one per line: a row of references as one per reference.
std::vector<reference::Row> LineRows(const reference::Layout& layout) {
  std::vector<reference::Row> rows;
  for (const reference::Row& row : layout.rows) {
    if (row.form != Form::kReferences) {
      rows.push_back(row);
      continue;
    }
    for (std::uint32_t k = 0; k != row.count; ++k) {
      rows.push_back({row.offset + 8 * k, Form::kReference, row.label});
    }
  }
  return rows;
}

// Rebuilds the report from the map and the model, checking each entry on
// the way; the caller compares the text with the report.
class Rebuild {
 public:
  Rebuild(std::span<const std::uint8_t> file, const std::vector<Entry>& map) : file_(file) {
    for (const Entry& entry : map) {
      if (entry.kind == kSection) {
        EndSection();
        BeginSection(entry);
      } else if (entry.kind == kLine) {
        AddLine(entry);
      } else {
        ADD_FAILURE() << Where() << ": an entry of kind " << int(entry.kind);
      }
      ++entries_;
    }
    EndSection();
    if (sections_ > 1) text_ += "</div>\n";
    if (sections_ > 0) text_ += "</div>\n";
  }
  const std::string& Text() const { return text_; }

 private:
  std::string Where() const {
    return "entry " + std::to_string(entries_) + " (section of " + tag_ + ", line " +
           std::to_string(line_) + ")";
  }

  void ExpectHere(const Entry& entry) const {
    EXPECT_EQ(entry.reportAt, text_.size()) << Where() << ": the entry's place in the report";
  }

  void BeginSection(const Entry& entry) {
    const std::uint64_t tableOffset = Le(file_, 4, 4);
    const bool outer = sections_ == 0;
    EXPECT_EQ(entry.index, outer ? kNone : sections_ - 1) << Where() << ": the table row";
    const std::uint64_t entryAt = tableOffset + 16 * std::uint64_t(entry.index);
    tag_ = outer ? TagAt(file_, 0) : TagAt(file_, entryAt);
    EXPECT_EQ(entry.modelAt, outer ? tableOffset : Le(file_, entryAt + 4, 4)) << Where();
    EXPECT_EQ(entry.length, outer ? Le(file_, 8, 4) : Le(file_, entryAt + 8, 4)) << Where();
    if (sections_ > 1) text_ += "</div>\n";
    ExpectHere(entry);
    text_ += "<div><a name='a_" + HexText(entry.modelAt) + "'></a><h3>0x" + HexText(entry.modelAt) +
             " " + tag_ + " [" + Dec(entry.length) + "]</h3>\n";
    section_ = entry;
    layout_ = outer ? nullptr : reference::ShownRecordLayout(tag_);
    rows_ = layout_ != nullptr ? LineRows(*layout_) : std::vector<reference::Row>{};
    line_ = 0;
    record_ = 0;
    shown_.clear();
    ++sections_;
  }

  // Checks what the section's lines covered, and ends its last record.
  void EndSection() {
    if (sections_ == 0) return;
    if (sections_ == 1 || line_ == 0) return;
    if (layout_ != nullptr) EndRecord();
  }

  void AddLine(const Entry& entry) {
    ASSERT_GT(sections_, 0u) << "a line before any section";
    if (layout_ != nullptr && line_ != 0 && entry.index != record_) {
      EXPECT_EQ(entry.index, record_ + 1) << Where() << ": the next record";
      EndRecord();
      record_ = entry.index;
    }
    ExpectHere(entry);
    if (sections_ == 1) {
      TableLine(entry);
    } else if (tag_ == "MD33") {
      HeaderLine(entry);
    } else if (layout_ != nullptr) {
      RecordLine(entry);
    } else if (kElementSizes.contains(tag_)) {
      ArrayLine(entry);
    } else {
      ADD_FAILURE() << Where() << ": no check of the field map of tag " << tag_;
    }
    ++line_;
  }

  void TableLine(const Entry& entry) {
    const std::uint64_t at = Le(file_, 4, 4) + 16 * std::uint64_t(line_);
    EXPECT_EQ(entry.form, kTableEntry) << Where();
    EXPECT_EQ(entry.modelAt, at) << Where();
    EXPECT_EQ(entry.length, 16u) << Where();
    EXPECT_EQ(entry.row, line_) << Where();
    const std::string i = Dec(line_);
    const std::string offset = HexText(Le(file_, entry.modelAt + 4, 4));
    text_ += "<div><a name='i_" + i + "'></a><b>#" + i + "</b> " + TagAt(file_, entry.modelAt) +
             "-" + Dec(Le(file_, entry.modelAt + 12, 4)) + " [" +
             Dec(Le(file_, entry.modelAt + 8, 4)) + "] <a href='#a_" + offset + "'> 0x" + offset +
             "</a></div>\n";
  }

  // The header's lines in order, each the text of the bytes the map names;
  // the 20 bytes of the header each shown once, but for the count that
  // "Type" shows again.
  void HeaderLine(const Entry& entry) {
    const std::uint64_t at = entry.modelAt;
    const std::uint64_t value = Le(file_, at, 4);
    const struct {
      std::uint8_t form;
      std::uint32_t length;
      std::string text;
    } lines[] = {
        {kValue, 4, "<b>Magic:</b> " + TagAt(file_, at) + "</br>\n"},
        {kShownAgain, 4, "<b>Type:</b> " + Dec(value) + "</br>\n"},
        {kValue, 4,
         "<b>Reference Table:</b> <a href='#a_" + HexText(value) + "'>0x" + HexText(value) +
             "</a></br>\n"},
        {kValue, 4, "<b>Table Size:</b> " + Dec(value) + "</br>"},
        {kReference, 8, " RootMODL = " + ReferenceText(file_, at)},
    };
    ASSERT_LT(line_, std::size(lines)) << Where() << ": a header line too many";
    const auto& line = lines[line_];
    EXPECT_EQ(entry.form, line.form) << Where();
    EXPECT_EQ(entry.length, line.length) << Where();
    if (entry.form == kReference) {
      EXPECT_EQ(entry.row, Le(file_, at + 4, 4)) << Where();
    }
    text_ += line.text;
    Cover(entry, section_.modelAt, 20);
    if (line_ == std::size(lines) - 1) ExpectCovered(20);
  }

  // A line of a record: the plain layout's next row, shown from where the
  // map says the line's bytes are.
  void RecordLine(const Entry& entry) {
    EXPECT_EQ(entry.index, record_) << Where() << ": the record";
    const std::uint64_t recordAt = section_.modelAt + std::uint64_t(record_) * layout_->size;
    Cover(entry, recordAt, layout_->size);
    if (entry.form == kHidden) return;
    ASSERT_LT(row_, rows_.size()) << Where() << ": a line past the last row of " << tag_;
    reference::Row row = rows_[row_++];
    const std::uint64_t offset = entry.modelAt - recordAt;
    if (entry.form == kElementAfter) {
      ASSERT_NE(entry.elementSize, 0u) << Where();
      EXPECT_EQ(entry.length % entry.elementSize, 0u) << Where();
      row.offset = std::uint32_t(offset + entry.length);
    } else {
      EXPECT_EQ(entry.length, reference::RowBytes(row)) << Where() << ": " << row.label;
      row.offset = std::uint32_t(offset);
    }
    if (row.form == Form::kReference) {
      EXPECT_EQ(entry.row, Le(file_, entry.modelAt + 4, 4)) << Where() << ": the row named";
    }
    const Bytes record(
        file_.begin() + std::ptrdiff_t(std::min<std::uint64_t>(recordAt, file_.size())),
        file_.begin() +
            std::ptrdiff_t(std::min<std::uint64_t>(recordAt + layout_->size, file_.size())));
    text_ += reference::RecordText(reference::Layout{layout_->size, {row}}, record);
  }

  void EndRecord() {
    EXPECT_EQ(row_, rows_.size()) << Where() << ": the lines of record " << record_ << " of "
                                  << tag_;
    ExpectCovered(layout_->size);
    // Record arrays end each record with a separator; one record does not.
    if (reference::RecordLayout(tag_) != nullptr) text_ += "</br>";
    row_ = 0;
  }

  void ArrayLine(const Entry& entry) {
    EXPECT_EQ(line_, 0u) << Where() << ": one line per array block";
    EXPECT_EQ(entry.form, tag_ == "CHAR" ? kText : kElements) << Where();
    EXPECT_EQ(entry.modelAt, section_.modelAt) << Where();
    const std::uint32_t size = kElementSizes.at(tag_);
    EXPECT_EQ(entry.elementSize, size) << Where();
    ASSERT_EQ(entry.length, std::uint64_t(section_.length) * size) << Where();
    Bytes block(entry.length, 0);
    for (std::uint64_t i = 0; i != entry.length && entry.modelAt + i < file_.size(); ++i) {
      block[i] = file_[entry.modelAt + i];
    }
    text_ += reference::ArrayLine(tag_, block, std::uint32_t(entry.length / size));
  }

  // Counts the bytes of the record at `recordAt` that a line shows.
  void Cover(const Entry& entry, std::uint64_t recordAt, std::uint32_t size) {
    if (entry.form == kShownAgain) return;
    if (shown_.empty()) shown_.assign(size, 0);
    EXPECT_TRUE(entry.modelAt >= recordAt && entry.modelAt + entry.length <= recordAt + size)
        << Where() << ": bytes outside the record";
    const std::uint64_t end = std::min(entry.modelAt + entry.length, recordAt + size);
    for (std::uint64_t at = std::max(entry.modelAt, recordAt); at < end; ++at) {
      ++shown_[at - recordAt];
    }
  }

  void ExpectCovered(std::uint32_t size) {
    shown_.resize(size, 0);
    for (std::uint32_t at = 0; at != size; ++at) {
      EXPECT_EQ(shown_[at], 1) << Where() << ": byte " << at << " of record " << record_ << " of "
                               << tag_ << " is in " << int(shown_[at]) << " lines";
    }
    shown_.clear();
  }

  std::span<const std::uint8_t> file_;
  std::string text_;
  std::uint32_t entries_ = 0;
  std::uint32_t sections_ = 0;
  Entry section_{};
  std::string tag_;
  const reference::Layout* layout_ = nullptr;
  std::vector<reference::Row> rows_;
  std::size_t row_ = 0;
  std::uint32_t line_ = 0;
  std::uint32_t record_ = 0;
  std::vector<int> shown_;
};

// Bytes that differ from their neighbours and hold no NUL, so that a line
// shown from the wrong place differs.
Bytes Varied(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i != size; ++i) bytes[i] = std::uint8_t((i * 37 + 11) % 251 + 1);
  return bytes;
}

// The report with no map: the console tool's, run on the model written to
// a file of the test's own.
std::string ToolReport(const Bytes& file, const std::string& name) {
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("quorbel-field-map-" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch);
  const std::filesystem::path model = scratch / (name + ".m3");
  const std::filesystem::path report = scratch / (name + ".html");
  WriteFile(model, std::span<const std::uint8_t>(file));
  const ToolRun run = RunTool({model.string(), report.string()}, scratch);
  std::string text = ReadFile(report);
  std::filesystem::remove_all(scratch);
  EXPECT_EQ(run.status, 0) << name << ": " << run.err;
  return text;
}

void ExpectMapRebuildsReport(const Bytes& file, const std::string& name) {
  const MappedRun run = ConvertMapped(file);
  EXPECT_TRUE(reference::SameText(Rebuild(file, run.map).Text(), run.report)) << name;
  EXPECT_TRUE(reference::SameText(run.report, ToolReport(file, name))) << name << ": map on, off";
}

TEST(FieldMap, EveryRegisteredTagsLinesAreTheTextOfTheBytesTheMapNames) {
  ASSERT_FALSE(TagHandlerMap.empty());
  for (const auto& [value, handler] : TagHandlerMap) {
    const std::string tag(NameOf(Tag{value}).View());
    const reference::Layout* layout = reference::ShownRecordLayout(tag);
    const auto element = kElementSizes.find(tag);
    const std::uint32_t size = tag == "MD33"                    ? 20
                               : layout != nullptr              ? layout->size
                               : element != kElementSizes.end() ? element->second
                                                                : 0;
    ASSERT_NE(size, 0u) << "no check of the field map of tag " << tag;
    const std::uint32_t count = tag == "MD33" || tag == "MODL" ? 1 : 3;
    M3Builder model;
    model.AddBlock(tag, count, Varied(std::size_t(size) * count));
    const Bytes file = model.Build();
    const MappedRun run = ConvertMapped(file);
    std::size_t lines = 0;
    for (const Entry& entry : run.map)
      lines += entry.kind == kLine && entry.modelAt >= model.OffsetOf(1) &&
               entry.modelAt < model.OffsetOf(1) + size * count;
    EXPECT_NE(lines, 0u) << tag << ": no line of its block in the map";
    ExpectMapRebuildsReport(file, tag);
  }
}

// The sample model; a report of several of the writer's buffers, whose
// later lines lie past what was handed on before them; and a run that stops
// at an oversized block: the map names no place past the report it was
// written beside.
TEST(FieldMap, TheSampleALongReportAndAStoppedRunAreRebuiltFromTheirMaps) {
  const std::string sample =
      ReadFile(std::filesystem::path(QUORBEL_SOURCE_DIR) / "examples/sample.m3");
  ASSERT_FALSE(sample.empty());
  ExpectMapRebuildsReport(Bytes(sample.begin(), sample.end()), "sample");

  M3Builder longReport;
  longReport.AddBlock("U8__", 3 << 20, Varied(3 << 20));
  longReport.AddBlock("BONE", 2, Varied(2 * 156));
  ExpectMapRebuildsReport(longReport.Build(), "long");

  M3Builder stopped;
  stopped.AddBlock("BONE", 2, Varied(2 * 156));
  stopped.AddEntry(TableEntry{builder::TagNamed("VEC3"), 0x40, 0xFFFFFFFFu, 0});
  const MappedRun run = ConvertMapped(stopped.Build());
  ASSERT_TRUE(run.result.oversized.has_value());
  ASSERT_FALSE(run.map.empty());
  for (const Entry& entry : run.map) EXPECT_LE(entry.reportAt, run.report.size());
  EXPECT_EQ(run.map.back().kind, kSection) << "the stopped section's entry comes last";
}

}  // namespace
}  // namespace quorbel::testing
