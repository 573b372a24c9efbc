// The section of the MD33 entry: the file header record.
#include "sections/header.h"

#include "report/block_reader.h"
#include "report/fields.h"

namespace quorbel {

void WriteMd33Record(const FileHeader& header, M3& m3) {
  Output& out = m3.output;
  out.Text("<b>Magic:</b> ");
  WriteTag(out, header.tag);
  out.Text("</br>\n<b>Type:</b> ");
  out.Decimal(header.rootModel.count);
  out.Text("</br>\n<b>Reference Table:</b> <a href='#a_");
  out.Hexadecimal(header.tableOffset);
  out.Text("'>0x");
  out.Hexadecimal(header.tableOffset);
  out.Text("</a></br>\n");
  out.Text("<b>Table Size:</b> ");
  out.Decimal(header.tableCount);
  out.Text("</br> RootMODL = ");
  m3.WriteReference(header.rootModel);
}

// One 20-byte record at the entry's offset, whatever the entry's count.
void M3::DumpMd33(const TableEntry& entry) {
  FileHeader header;
  if (ReadOneRecord(*this, entry, header)) WriteMd33Record(header, *this);
}

}  // namespace quorbel
