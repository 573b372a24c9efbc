// The section of the MD33 entry: the file header record.
#include "sections/header.h"

#include "report/chunked_read.h"
#include "report/forms.h"

namespace quorbel {

void WriteMd33Record(const FileHeader& header, M3& m3) {
  WriteLine(m3.output, "<b>Magic:</b> ", header.tag, "</br>\n");
  WriteLine(m3.output, "<b>Type:</b> ", header.rootModel.count, "</br>\n");
  WriteLine(m3.output, "<b>Reference Table:</b> <a href='#a_", Hex{header.tableOffset}, "'>0x",
            Hex{header.tableOffset}, "</a></br>\n");
  WriteLine(m3.output, "<b>Table Size:</b> ", header.tableCount, "</br> RootMODL = ");
  m3.WriteReference(header.rootModel);
}

// One 20-byte record at the entry's offset, whatever the entry's count.
void M3::DumpMd33(const TableEntry& entry) {
  FileHeader header;
  if (ReadOneRecord(*this, entry, header)) WriteMd33Record(header, *this);
}

}  // namespace quorbel
