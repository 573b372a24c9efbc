// One whole conversion: the report of `input`, with the section of every
// tag this tool knows, written to `sink`.
#pragma once

#include "report/conversion_result.h"
#include "report/diagnostics.h"
#include "report/input.h"
#include "report/sink.h"

namespace quorbel {

// `diagnostics`, if given, hears of every span whose missing bytes the
// report shows as zeros, as the span's section begins.
ConversionResult Convert(Input& input, Sink& sink, Diagnostics* diagnostics = nullptr);

}  // namespace quorbel
