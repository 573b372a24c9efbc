// The section of the MD33 entry: the file header record.
#pragma once

#include "m3/container.h"
#include "report/report_driver.h"
#include "report/section_shapes.h"
#include "report/tag_handler.h"

namespace quorbel {

void WriteMd33Record(const FileHeader& header, ReportDriver& report);

// One 20-byte record at the entry's offset, whatever the entry's count.
// clang-format off
// name, handler, section, labels (report/tag_handler.h)
#define QUORBEL_HEADER_TAGS(TAG) \
  TAG("MD33", Md33, OneRecordSection<WriteMd33Record>)
QUORBEL_HEADER_TAGS(QUORBEL_DECLARE_TAG_HANDLER)
// clang-format on

}  // namespace quorbel
