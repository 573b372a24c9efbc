/*
 * Drives a conversion from the header to the closing tags. Run reads the header, then goes through
 * the reference table twice: once for the index rows, once for a section per entry, whose body
 * comes from the handler that TagHandlerMap holds for the tag. Links depend on matching anchor
 * names: i_ with a decimal index, a_ with a hexadecimal offset. Once Stopped() is true, the
 * closing tags are left out.
 */
#include "report/m3.h"

#include <algorithm>

#include "report/block_reader.h"
#include "report/fields.h"
#include "report/tag_handler_map.h"

namespace quorbel {

namespace {

// The byte size at which a block cannot be taken: all 32 bits set.
constexpr std::uint64_t kUnsatisfiableSize = 0xFFFFFFFFu;

}  // namespace

bool M3::AdmitBlock(const TableEntry& entry, std::size_t elementSize, Region region) {
  // The count is widened first, so the product cannot wrap in 32 bits: 0x10000000 elements of 16
  // bytes make 0x100000000 and are refused, 0x0FFFFFFF make 0xFFFFFFF0 and pass.
  if (std::uint64_t(entry.count) * elementSize < kUnsatisfiableSize) return true;
  oversized_ = OversizedBlock{region, entry, elementSize};
  return false;
}

void M3::NoteMissingBytes(Region region, const TableEntry& entry, std::uint64_t size) {
  const std::uint64_t end = input.Size();
  // The comparison keeps end - offset from wrapping. With 120 bytes of input, 50 bytes from offset
  // 100 give 20 held; from offset 120 on, none.
  const std::uint64_t held = entry.offset < end ? std::min(size, end - entry.offset) : 0;
  if (held == size || diagnostics_ == nullptr) return;
  diagnostics_->BytesMissing({region, entry, size, held});
}

void M3::Run() {
  FileHeader header{};
  NoteMissingBytes(Region::kHeader, TableEntry{}, 16);
  input.Read(&header, 16);
  if (Stopped()) return;
  const TableEntry table{header.tag, header.tableOffset, header.tableCount,
                         header.rootModel.count};
  // Checked before the first output, so a refused table leaves the report empty.
  if (!AdmitBlock(table, sizeof(TableEntry), Region::kTable)) return;
  NoteMissingBytes(Region::kTable, table, std::uint64_t(table.count) * sizeof(TableEntry));
  BeginSection(table);
  input.Seek(table.offset);
  std::uint32_t index = 0;
  ForEachElement<TableEntry>(*this, table.count, [&](const TableEntry& entry) {
    WriteIndexRow(index++, entry);
  });
  input.Seek(table.offset);
  ForEachElement<TableEntry>(*this, table.count,
                             [&](const TableEntry& entry) { DumpEntry(entry); });
  if (Stopped()) return;
  EndSection();
}

void M3::DumpEntry(const TableEntry& entry) {
  BeginSection(entry);
  input.Seek(entry.offset);
  const auto handler = TagHandlerMap.find(entry.tag.value);
  // A tag without a handler still gets its section, with the heading alone.
  if (handler != TagHandlerMap.end()) (this->*handler->second)(entry);
  if (Stopped()) return;
  EndSection();
}

void M3::BeginSection(const TableEntry& entry) {
  output.Text("<div><a name='a_");
  output.Hexadecimal(entry.offset);
  output.Text("'></a><h3>0x");
  output.Hexadecimal(entry.offset);
  output.Text(" ");
  WriteTag(output, entry.tag);
  output.Text(" [");
  output.Decimal(entry.count);
  output.Text("]</h3>\n");
}

void M3::EndSection() { output.Text("</div>\n"); }

void M3::WriteIndexRow(std::uint32_t index, const TableEntry& entry) {
  output.Text("<div><a name='i_");
  output.Decimal(index);
  output.Text("'></a><b>#");
  output.Decimal(index);
  output.Text("</b> ");
  WriteTag(output, entry.tag);
  output.Text("-");
  output.Decimal(entry.version);
  output.Text(" [");
  output.Decimal(entry.count);
  output.Text("] <a href='#a_");
  output.Hexadecimal(entry.offset);
  output.Text("'> 0x");
  output.Hexadecimal(entry.offset);
  output.Text("</a></div>\n");
}

void M3::WriteReference(const Reference& reference) {
  // One reservation covers the whole text: the literals take 2 + 19 + 3 + 9 = 33 of the 40
  // characters, and each number has its own kMaxNumberText.
  char* out = output.Reserve(3 * kMaxNumberText + 40);
  out = DecimalText(LiteralText(out, " ["), reference.count);
  out = DecimalText(LiteralText(out, "]:</b> <a href='#i_"), reference.index);
  out = DecimalText(LiteralText(out, "'>#"), reference.index);
  output.Advance(LiteralText(out, "</a></br>"));
}

void M3::WriteAnimationReference(const AnimationReference& reference) {
  output.Text("<b> [Flags: ");
  output.Decimal(std::uint32_t(reference.flags));
  output.Text(", AnimFlags: ");
  output.Decimal(std::uint32_t(reference.animFlags));
  output.Text("] </b> <a href='#id_");
  output.Hexadecimal(reference.animId);
  output.Text("'>#");
  output.Hexadecimal(reference.animId);
  output.Text("</a></br>");
}

}  // namespace quorbel
