// How a whole conversion ended: what the tool's messages and exit status are
// made from.
#pragma once

#include <optional>

#include "report/report_driver.h"

namespace quorbel {

struct ConversionResult {
  // The block at which the run stopped, if one broke the size rule.
  std::optional<OversizedBlock> oversized;
  // False if the sink refused any part of the report.
  bool written;
  // False if a read of the input failed with an error; the run stopped there.
  bool read;
};

}  // namespace quorbel
