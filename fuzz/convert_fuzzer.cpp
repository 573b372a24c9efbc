// Fuzz target: the whole conversion of one input held in memory.
//
// A fuzz input may declare counts whose report would run to gigabytes. The
// report goes to a sink that discards it and refuses every write past
// kReportCap; the refused write makes Output::Failed() true, the run stops
// (ReportDriver::Stopped()), and so such long reports are cut short at the cap.
//
// What the sink takes must be safe markup: a '<' or '&' that begins anything
// but the report's own markup is a byte of the file shown unescaped, and
// aborts the run as a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "capped_sink.h"
#include "sections/convert.h"

namespace {

constexpr std::size_t kReportCap = std::size_t(4) << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorbel::MemoryInput input(std::span<const std::uint8_t>(data, size));
  quorbel::fuzz::MarkupCheckedSink sink(kReportCap);
  quorbel::Convert(input, sink);
  if (!sink.MarkupSafe()) {
    std::fputs("The report shows bytes of the file as markup.\n", stderr);
    std::abort();
  }
  return 0;
}
