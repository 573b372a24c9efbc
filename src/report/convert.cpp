#include "report/convert.h"

namespace quorbel {

ConversionResult Convert(Input& input, Sink& sink) {
  Output output(sink);
  M3 m3(input, output);
  m3.Run();
  const bool written = output.Flush();
  return {m3.Oversized(), written};
}

}  // namespace quorbel
