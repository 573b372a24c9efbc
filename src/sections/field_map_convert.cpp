/*
 * Runs the same conversion as Convert, with a field map attached to the driver so that a second
 * sink receives the map.
 */
#include "sections/field_map_convert.h"

#include "report/field_map.h"
#include "report/output.h"
#include "report/report_driver.h"
#include "sections/tag_handler_map.h"

namespace quorbel {

// Stops the build if kFieldMap is false, instead of letting this entry point exist in a core
// without the map.
static_assert(kFieldMap, "built only into the core that writes the field map");

ConversionResult ConvertWithFieldMap(Input& input, Sink& sink, Sink& map,
                                     Diagnostics* diagnostics) {
  Output output(sink);
  FieldMap fieldMap(map);
  ReportDriver report(input, output, TagHandlerMap, diagnostics);
  // Attached before Run, because the sections send their map lines while they are being written.
  report.fieldMap = &fieldMap;
  report.Run();
  const bool written = output.Flush();
  // The result's written flag speaks of the report's output alone; this flush does not enter into
  // it.
  fieldMap.Flush();
  return {report.Oversized(), written, !input.Failed()};
}

}  // namespace quorbel
