// Sections of the geometry record blocks.
#include "report/m3.h"

namespace quorbel {

void M3::DumpDiv(const TableEntry&) {}

void M3::DumpRegn(const TableEntry&) {}

void M3::DumpBat(const TableEntry&) {}

void M3::DumpMsec(const TableEntry&) {}

}  // namespace quorbel
