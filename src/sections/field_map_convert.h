// The whole conversion in the core built with the field map
// (report/field_map.h): the report of `input` to `sink` and, beside it, its
// field map to `map`.
#pragma once

#include "report/conversion_result.h"
#include "report/diagnostics.h"
#include "report/input.h"
#include "report/sink.h"

namespace quorbel {

ConversionResult ConvertWithFieldMap(Input& input, Sink& sink, Sink& map,
                                     Diagnostics* diagnostics = nullptr);

}  // namespace quorbel
