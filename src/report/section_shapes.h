// The shapes of a block's section, which the tag handlers are made of: one
// record, a record array, a one-line array of primitive elements, and text.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "report/chunked_read.h"
#include "report/field_map.h"
#include "report/forms.h"
#include "report/report_driver.h"

namespace quorbel {

template <typename Printer>
struct PrinterOf;

template <typename Record, typename... Labels>
struct PrinterOf<void (*)(const Record&, ReportDriver&, Labels...)> {
  using PrintedRecord = Record;
};

// The record that the printer `print` writes.
template <auto print>
using PrintedRecord = typename PrinterOf<decltype(print)>::PrintedRecord;

// The one record at the entry's offset through its printer, whatever the
// entry's count, with no separator after it.
template <auto print>
void OneRecordSection(ReportDriver& report, const TableEntry& entry) {
  PrintedRecord<print> record;
  if (!ReadOneRecord(report, entry, record)) return;
  MapRecord(report, 0, entry.offset);
  print(record, report);
}

// The record array section: each record of the block through its printer,
// given `labels` too, each followed by the separator "</br>".
template <auto print, typename... Labels>
void RecordArraySection(ReportDriver& report, const TableEntry& entry, const Labels&... labels) {
  using Record = PrintedRecord<print>;
  if (!AdmitShownBlock<Record>(report, entry)) return;
  [[maybe_unused]] std::uint32_t index = 0;
  ForEachElement<Record>(report, entry.count, [&](const Record& record) {
    if constexpr (kFieldMap) {
      MapRecord(report, index, entry.offset + std::uint64_t(index) * sizeof(Record));
      ++index;
    }
    print(record, report, labels...);
    report.output.Text("</br>");
  });
}

// A block of primitive elements on one line: "<span>{", each element's text
// followed by ", ", then "}</span></br>".
template <typename Element>
void ArraySection(ReportDriver& report, const TableEntry& entry) {
  if (!AdmitShownBlock<Element>(report, entry)) return;
  MapRecord(report, 0, entry.offset);
  MapLine(report, MapForm::kElements, 0, std::size_t(entry.count) * sizeof(Element),
          sizeof(Element));
  report.output.Text("<span>{");
  ForEachChunk<Element>(report, entry.count, [&](std::span<const Element> elements) {
    WriteEach(report.output, elements, ", ");
    return !report.Stopped();
  });
  if (report.Stopped()) return;
  report.output.Text("}</span></br>");
}

// A block of text on one line: "<span>'", the text, "'</span></br>". The
// text runs to the first NUL byte or to the end of the block; no more of the
// block is read once the NUL is found. Bytes past the end of the file read
// as NULs and so end the text: a block that runs past it shows nothing that
// the file does not hold.
inline void TextSection(ReportDriver& report, const TableEntry& entry) {
  if (!report.AdmitBlock(entry, 1)) return;
  MapRecord(report, 0, entry.offset);
  MapLine(report, MapForm::kText, 0, entry.count, 1);
  report.output.Text("<span>'");
  ForEachChunk<FileByte>(report, entry.count, [&](std::span<const FileByte> bytes) {
    const auto nul =
        std::find_if(bytes.begin(), bytes.end(), [](FileByte byte) { return byte.value == '\0'; });
    WriteEach(report.output, std::span(bytes.begin(), nul));
    return nul == bytes.end() && !report.Stopped();
  });
  if (report.Stopped()) return;
  report.output.Text("'</span></br>");
}

}  // namespace quorbel
