// Sections of the sequence record blocks.
#include "report/m3.h"

namespace quorbel {

void M3::DumpSeqs(const TableEntry&) {}

void M3::DumpStg(const TableEntry&) {}

void M3::DumpStc(const TableEntry&) {}

void M3::DumpSts(const TableEntry&) {}

}  // namespace quorbel
