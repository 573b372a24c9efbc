#include "sections/header.h"

#include "report/forms.h"

namespace quorbel {

void WriteMd33Record(const FileHeader& header, ReportDriver& report) {
  WriteLine(report.output, "<b>Magic:</b> ", header.tag, "</br>\n");
  WriteLine(report.output, "<b>Type:</b> ", header.rootModel.count, "</br>\n");
  WriteLine(report.output, "<b>Reference Table:</b> <a href='#a_", Hex{header.tableOffset}, "'>0x",
            Hex{header.tableOffset}, "</a></br>\n");
  WriteLine(report.output, "<b>Table Size:</b> ", header.tableCount, "</br> RootMODL = ");
  report.WriteReference(header.rootModel);
}

QUORBEL_HEADER_TAGS(QUORBEL_DEFINE_TAG_HANDLER)

}  // namespace quorbel
