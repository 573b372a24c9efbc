/*
 * Writes the file header's section from a record already read, and ahead of each line tells the
 * field map which header bytes that line shows. The root model reference is shown twice, once by
 * its count alone and once whole.
 */
#include "sections/header.h"

#include <cstddef>

#include "report/field_map.h"
#include "report/forms.h"

namespace quorbel {

void WriteMd33Record(const FileHeader& header, ReportDriver& report) {
  MapLine(report, MapForm::kValue, offsetof(FileHeader, tag), sizeof header.tag);
  WriteLine(report.output, "<b>Magic:</b> ", header.tag, "</br>\n");
  // The count is marked kShownAgain because the kReference entry below covers the whole rootModel,
  // count included. Using rootModel's own offset for it relies on count being the reference's
  // first member.
  MapLine(report, MapForm::kShownAgain, offsetof(FileHeader, rootModel),
          sizeof header.rootModel.count);
  WriteLine(report.output, "<b>Type:</b> ", header.rootModel.count, "</br>\n");
  MapLine(report, MapForm::kValue, offsetof(FileHeader, tableOffset), sizeof header.tableOffset);
  WriteLine(report.output, "<b>Reference Table:</b> <a href='#a_", Hex{header.tableOffset}, "'>0x",
            Hex{header.tableOffset}, "</a></br>\n");
  MapLine(report, MapForm::kValue, offsetof(FileHeader, tableCount), sizeof header.tableCount);
  // Unlike the lines above, this one has no line feed in its text, so RootMODL follows directly
  // after the break.
  WriteLine(report.output, "<b>Table Size:</b> ", header.tableCount, "</br>");
  // The index is handed over as well, so the map's entry carries the reference's target along with
  // its bytes.
  MapLine(report, MapForm::kReference, offsetof(FileHeader, rootModel), sizeof header.rootModel, 0,
          header.rootModel.index);
  WriteLine(report.output, " RootMODL = ");
  report.WriteReference(header.rootModel);
}

// Only the handler comes from the list; the record writer above is written by hand, since its
// lines do not follow the header's field order.
QUORBEL_HEADER_TAGS(QUORBEL_DEFINE_TAG_HANDLER)

}  // namespace quorbel
