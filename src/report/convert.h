// One whole conversion: the report of `input`, written to `sink`.
#pragma once

#include <optional>

#include "report/input.h"
#include "report/m3.h"
#include "report/output.h"

namespace quorbel {

struct ConversionResult {
  // The block at which the run stopped, if one broke the size rule.
  std::optional<OversizedBlock> oversized;
  // False if the sink refused any part of the report.
  bool written;
};

ConversionResult Convert(Input& input, Sink& sink);

}  // namespace quorbel
