// The conversion that the page's entry runs: the plain one, or the one that
// also hands the page the field map (report/field_map.h), as the module is
// linked with page_conversion.cpp or page_conversion_field_map.cpp.
#pragma once

#include "report/conversion_result.h"
#include "report/diagnostics.h"
#include "report/input.h"
#include "report/sink.h"

namespace quorbel {

ConversionResult ConvertForPage(Input& input, Sink& sink, Diagnostics* diagnostics);

}  // namespace quorbel
