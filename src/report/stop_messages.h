// The lines that tell what cut a run short: the stop at an oversized block
// and the read error. The console tool writes them to its error stream; the
// page shows them.
#pragma once

#include <string>

#include "report/conversion_result.h"

namespace quorbel {

// "Error: Could not read file 'PATH'.", and a line feed.
std::string ReadErrorMessage(const std::string& path);

// What cut a finished run short, if anything did: the line of the oversized
// block, then the read error of `inputPath`; empty for a whole report.
std::string StopMessages(const ConversionResult& result, const std::string& inputPath);

}  // namespace quorbel
