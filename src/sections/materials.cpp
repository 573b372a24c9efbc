// Sections of the material record blocks.
#include "report/m3.h"

namespace quorbel {

void M3::DumpMatm(const TableEntry&) {}

void M3::DumpMat(const TableEntry&) {}

void M3::DumpLayr(const TableEntry&) {}

}  // namespace quorbel
