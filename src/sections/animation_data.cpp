// Sections of the animation data blocks.
#include "report/m3.h"

namespace quorbel {

void M3::DumpSdev(const TableEntry&) {}

void M3::DumpSd3v(const TableEntry&) {}

void M3::DumpSdr3(const TableEntry&) {}

void M3::DumpSd4q(const TableEntry&) {}

void M3::DumpSdmb(const TableEntry&) {}

}  // namespace quorbel
