// The section of the MODL entry: the model record.
#include "report/m3.h"

namespace quorbel {

void M3::DumpModl(const TableEntry&) {}

}  // namespace quorbel
