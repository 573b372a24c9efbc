/*
 * Writes the report in two passes over the reference table: the first gives an index row per
 * entry, the second a section per entry, filled by the handler found for its tag. One outer
 * section encloses both. Stopped() is tested between steps, and a stopped run returns without
 * closing its open sections.
 */
#include "report/report_driver.h"

#include <algorithm>

#include "report/chunked_read.h"
#include "report/field_map.h"
#include "report/forms.h"

namespace quorbel {

bool ReportDriver::AdmitBlock(const TableEntry& entry, std::size_t elementSize, Region region) {
  // The product is taken in 64 bits so it cannot wrap: 0x10000000 elements of 16 bytes give
  // 0x100000000 and are refused, not 0.
  if (std::uint64_t(entry.count) * elementSize < kUnsatisfiableSize) return true;
  oversized_ = OversizedBlock{region, entry, elementSize};
  return false;
}

void ReportDriver::NoteMissingBytes(Region region, const TableEntry& entry, std::uint64_t size) {
  const std::uint64_t end = input.Size();
  // Testing the offset first keeps the subtraction from wrapping. With 100 bytes of input, offset
  // 90 and size 16, held is 10.
  const std::uint64_t held = entry.offset < end ? std::min(size, end - entry.offset) : 0;
  if (held == size || diagnostics_ == nullptr) return;
  diagnostics_->BytesMissing({region, entry, size, held});
}

void ReportDriver::Run() {
  FileHeader header{};
  NoteMissingBytes(Region::kHeader, TableEntry{}, 16);
  input.Read(&header, 16);
  if (Stopped()) return;
  const TableEntry table{header.tag, header.tableOffset, header.tableCount, header.rootModel.count};
  if (!AdmitBlock(table, sizeof(TableEntry), Region::kTable)) return;
  NoteMissingBytes(Region::kTable, table, std::uint64_t(table.count) * sizeof(TableEntry));
  BeginSection(table);
  input.Seek(table.offset);
  std::uint32_t index = 0;
  ForEachElement<TableEntry>(*this, table.count, [&](const TableEntry& entry) {
    MapRecord(*this, index, table.offset + std::uint64_t(index) * sizeof(TableEntry));
    MapLine(*this, MapForm::kTableEntry, 0, sizeof(TableEntry), 0, index);
    WriteIndexRow(index++, entry);
  });
  // The first pass moves the input on, so the second seeks back to the table.
  input.Seek(table.offset);
  ForEachElement<TableEntry>(*this, table.count,
                             [&](const TableEntry& entry) { DumpEntry(entry); });
  if (Stopped()) return;
  EndSection();
}

void ReportDriver::DumpEntry(const TableEntry& entry) {
  BeginSection(entry);
  input.Seek(entry.offset);
  if (const TagHandler handler = FindTagHandler(handlers_, entry.tag)) handler(*this, entry);
  if (Stopped()) return;
  EndSection();
}

void ReportDriver::BeginSection(const TableEntry& entry) {
  MapSection(*this, entry);
  // The anchor is the offset in hexadecimal, as WriteIndexRow links it: 4096 gives a_1000 in both.
  // Change them together.
  WriteLine(output, "<div><a name='a_", Hex{entry.offset}, "'></a><h3>0x", Hex{entry.offset}, " ",
            entry.tag, " [", entry.count, "]</h3>\n");
}

void ReportDriver::EndSection() { output.Text("</div>\n"); }

void ReportDriver::WriteIndexRow(std::uint32_t index, const TableEntry& entry) {
  WriteLine(output, "<div><a name='i_", index, "'></a><b>#", index, "</b> ", entry.tag, "-",
            entry.version, " [", entry.count, "] <a href='#a_", Hex{entry.offset}, "'> 0x",
            Hex{entry.offset}, "</a></div>\n");
}

void ReportDriver::WriteReference(const Reference& reference) { WriteLine(output, reference); }

void ReportDriver::WriteAnimationReference(const AnimationReference& reference) {
  WriteLine(output, reference);
}

}  // namespace quorbel
