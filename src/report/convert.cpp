/*
 * Runs one conversion through a buffered output, which is flushed before the result is put
 * together.
 */
#include "report/convert.h"

namespace quorbel {

ConversionResult Convert(Input& input, Sink& sink, Diagnostics* diagnostics) {
  Output output(sink);
  M3 m3(input, output, diagnostics);
  m3.Run();
  const bool written = output.Flush();
  return {m3.Oversized(), written, !input.Failed()};
}

}  // namespace quorbel
