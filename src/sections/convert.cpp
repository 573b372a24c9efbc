/*
 * Runs one report from input to sink and gathers how it ended into the result.
 */
#include "sections/convert.h"

#include "report/output.h"
#include "report/report_driver.h"
#include "sections/tag_handler_map.h"

namespace quorbel {

ConversionResult Convert(Input& input, Sink& sink, Diagnostics* diagnostics) {
  Output output(sink);
  // The driver works on the caller's input and the local output, so both have to outlive Run.
  ReportDriver report(input, output, TagHandlerMap, diagnostics);
  report.Run();
  // Flush follows the last section and precedes the result, which carries its outcome.
  const bool written = output.Flush();
  return {report.Oversized(), written, !input.Failed()};
}

}  // namespace quorbel
