// The field map that the core built for the page writes beside the report
// (in builds that define QUORBEL_FIELD_MAP=1; compiled away elsewhere, so the
// console tool writes none). It ties each line of the report to the bytes of
// the model that it shows.
//
// The map is a run of 32-byte entries, each little-endian with no padding:
//
//   offset size  field
//        0    1  kind: 1 a section, 2 a line
//        1    1  form (lines): how the line shows its bytes, MapForm below
//        2    2  elementSize (lines): the size of each element of an array
//                form (words, elements, text, element after); 0 otherwise
//        4    4  index: a section's table row (0xFFFFFFFF for the outer
//                section, the reference table's); a line's record index
//                within its block, or its table row for a table entry
//        8    8  reportAt: the byte offset in the report where the section's
//                "<div>" or the line's first byte is; for a hidden run,
//                where the text after it begins
//       16    8  modelAt: the absolute offset in the model of the section's
//                block, or of the first of the bytes that the line shows
//       24    4  length: a section's element count; a line's byte length
//                in the model (element i of an array lies at
//                modelAt + i × elementSize)
//       28    4  row (lines): the table row that a reference names, or
//                that a table entry is; 0xFFFFFFFF for every other form
//
// Entries come in the order of the report, so reportAt never falls: each
// section's entry, then its lines in order; the lines of a block's records
// name the record by index.
// The map is handed on in pieces of whole entries as the report goes, and
// in full when the run ends, whole or stopped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "m3/container.h"
#include "report/output.h"
#include "report/report_driver.h"
#include "report/sink.h"

#ifndef QUORBEL_FIELD_MAP
#define QUORBEL_FIELD_MAP 0
#endif

namespace quorbel {

inline constexpr bool kFieldMap = QUORBEL_FIELD_MAP != 0;

// How a line shows the `length` bytes at `modelAt`.
enum class MapForm : std::uint8_t {
  kValue = 1,               // one value: a number, a float compound, a tag
  kReference = 2,           // a reference: count, then the row it names
  kAnimationReference = 3,  // flags, animation flags, animation id
  kWords = 4,               // each word in hexadecimal (a group line)
  kElements = 5,            // each element of a primitive array block
  kText = 6,                // the text of a CHAR block, to its first NUL
  kElementAfter = 7,        // the element just past the array, read from
                            // its record: 0 where that lies past the record
  kHidden = 8,              // stored, not shown: no line
  kTableEntry = 9,          // an index row: one entry of the table
  kShownAgain = 10,         // bytes that another line shows in full too
};

inline constexpr std::uint32_t kNoRow = 0xFFFFFFFFu;

struct FieldMapEntry {
  std::uint8_t kind;
  MapForm form;
  std::uint16_t elementSize;
  std::uint32_t index;
  std::uint64_t reportAt;
  std::uint64_t modelAt;
  std::uint32_t length;
  std::uint32_t row;
};
static_assert(sizeof(FieldMapEntry) == 32);
static_assert(offsetof(FieldMapEntry, reportAt) == 8 && offsetof(FieldMapEntry, row) == 28);

// Collects the entries and hands them to its sink in pieces.
class FieldMap {
 public:
  static constexpr std::size_t kEntriesPerPiece = 2048;

  explicit FieldMap(Sink& sink) : sink_(sink), entries_(new FieldMapEntry[kEntriesPerPiece]) {}
  FieldMap(const FieldMap&) = delete;
  FieldMap& operator=(const FieldMap&) = delete;

  void Section(std::uint64_t reportAt, const TableEntry& entry) {
    Add({1, MapForm{}, 0, section_++, reportAt, entry.offset, entry.count, kNoRow});
  }
  // The record that the lines after this belong to: its index in its
  // block and where it lies in the model.
  void Record(std::uint32_t index, std::uint64_t modelAt) {
    recordIndex_ = index;
    recordAt_ = modelAt;
  }
  // A line of the record's bytes [offset, offset + length).
  void Line(std::uint64_t reportAt, MapForm form, std::uint32_t offset, std::uint32_t length,
            std::uint16_t elementSize, std::uint32_t row) {
    Add({2, form, elementSize, recordIndex_, reportAt, recordAt_ + offset, length, row});
  }
  // Hands the entries collected so far to the sink.
  void Flush() {
    if (count_ != 0) sink_.Write(reinterpret_cast<const char*>(entries_.get()), count_ * 32);
    count_ = 0;
  }

 private:
  void Add(const FieldMapEntry& entry) {
    if (count_ == kEntriesPerPiece) Flush();
    entries_[count_++] = entry;
  }

  Sink& sink_;
  std::unique_ptr<FieldMapEntry[]> entries_;
  std::size_t count_ = 0;
  // The outer section comes first, then the table's rows from 0.
  std::uint32_t section_ = kNoRow;
  std::uint32_t recordIndex_ = 0;
  std::uint64_t recordAt_ = 0;
};

// The hooks of the printers and the section shapes: each does nothing but
// in the core built with the map, and there only where a map is written.
// Templates, so that a build without the map never compiles their bodies.

template <typename Driver>
void MapRecord(Driver& report, std::uint32_t index, std::uint64_t modelAt) {
  if constexpr (kFieldMap) {
    if (report.fieldMap != nullptr) report.fieldMap->Record(index, modelAt);
  }
}

// The line about to be written shows the current record's bytes
// [offset, offset + length).
template <typename Driver>
void MapLine(Driver& report, MapForm form, std::size_t offset, std::size_t length,
             std::size_t elementSize = 0, std::uint32_t row = kNoRow) {
  if constexpr (kFieldMap) {
    if (report.fieldMap != nullptr) {
      report.fieldMap->Line(report.output.Position(), form, std::uint32_t(offset),
                            std::uint32_t(length), std::uint16_t(elementSize), row);
    }
  }
}

template <typename Driver>
void MapSection(Driver& report, const TableEntry& entry) {
  if constexpr (kFieldMap) {
    if (report.fieldMap != nullptr) report.fieldMap->Section(report.output.Position(), entry);
  }
}

}  // namespace quorbel
