// The converter of the page, built for WebAssembly: the page puts the
// model's bytes into this module's memory (at an address from `allocate`)
// and calls `convert`. The report comes back piece by piece through the
// page's `report_piece`, and the lines that the console tool writes to its
// error stream through the page's `message`.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "report/convert.h"
#include "report/messages.h"

// Given by the page. `position` is how far the run has read into the model,
// for a progress bar: it can run past the model's size, and back.
extern "C" [[clang::import_module("page"), clang::import_name("report_piece")]] void ReportPiece(
    const char* data, std::size_t size, double position);
// One or more whole lines, each ending in a line feed.
extern "C" [[clang::import_module("page"), clang::import_name("message")]] void Message(
    const char* data, std::size_t size);

namespace {

void WriteMessage(const std::string& lines) { Message(lines.data(), lines.size()); }

class PageSink final : public quorbel::Sink {
 public:
  explicit PageSink(const quorbel::Input& input) : input_(input) {}
  bool Write(const char* data, std::size_t size) override {
    ReportPiece(data, size, double(input_.Position()));
    return true;
  }

 private:
  const quorbel::Input& input_;
};

}  // namespace

extern "C" {

// Room for `size` bytes, or 0 if memory cannot grow that far.
[[clang::export_name("allocate")]] void* Allocate(std::size_t size) { return std::malloc(size); }

[[clang::export_name("release")]] void Release(void* bytes) { std::free(bytes); }

// Writes the report of the `modelSize` bytes at `model`; the read error
// would name the file `name`. Returns whether the report is complete.
[[clang::export_name("convert")]] bool Convert(const std::uint8_t* model, std::size_t modelSize,
                                               const char* name, std::size_t nameSize) {
  quorbel::MemoryInput input({model, modelSize});
  PageSink sink(input);
  quorbel::MissingBytesWarnings warnings(WriteMessage);
  const quorbel::ConversionResult result = quorbel::Convert(input, sink, &warnings);
  warnings.Finish();
  const std::string stop = quorbel::StopMessages(result, std::string(name, nameSize));
  if (!stop.empty()) WriteMessage(stop);
  return stop.empty();
}

}  // extern "C"
