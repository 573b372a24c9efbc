// One whole conversion: the report of `input`, written to `sink`.
#pragma once

#include <optional>

#include "report/diagnostics.h"
#include "report/input.h"
#include "report/m3.h"
#include "report/output.h"

namespace quorbel {

struct ConversionResult {
  // The block at which the run stopped, if one broke the size rule.
  std::optional<OversizedBlock> oversized;
  // False if the sink refused any part of the report.
  bool written;
  // False if a read of the input failed with an error; the run stopped there.
  bool read;
};

// `diagnostics`, if given, hears of every span whose missing bytes the
// report shows as zeros, as the span's section begins.
ConversionResult Convert(Input& input, Sink& sink, Diagnostics* diagnostics = nullptr);

}  // namespace quorbel
