/*
 * Forwards the page's conversion straight to Convert, with no field map involved.
 */
#include "web/page_conversion.h"

#include "sections/convert.h"

namespace quorbel {

ConversionResult ConvertForPage(Input& input, Sink& sink, Diagnostics* diagnostics) {
  return Convert(input, sink, diagnostics);
}

}  // namespace quorbel
