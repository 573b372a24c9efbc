// Sections of the bone, attachment and event record blocks.
#include "report/m3.h"

namespace quorbel {

void M3::DumpBone(const TableEntry&) {}

void M3::DumpAtt(const TableEntry&) {}

void M3::DumpEvnt(const TableEntry&) {}

}  // namespace quorbel
