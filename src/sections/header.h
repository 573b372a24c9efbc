/*
 * Declares the printer that M3::DumpMd33 calls once the header record is read.
 */
#pragma once

#include "m3/container.h"
#include "report/m3.h"

namespace quorbel {

void WriteMd33Record(const FileHeader& header, M3& m3);

}  // namespace quorbel
