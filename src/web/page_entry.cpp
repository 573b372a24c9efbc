// The converter of the page, built for WebAssembly: the page holds the
// model and calls `convert` with its size; the run reads the model through
// the page's `read_model`. The report comes back piece by piece through the
// page's `report_piece`, and the lines that the console tool writes to its
// error stream through the page's `message`.
// The module linked with the field map (page_conversion_field_map.cpp)
// hands the page the map beside the report through the page's `field_map`.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "report/missing_bytes_warnings.h"
#include "report/stop_messages.h"
#include "web/page_conversion.h"
#include "web/windowed_input.h"

// Given by the page. Copies up to `size` bytes of the model from `offset`
// (below the model's size) to `destination`; returns how many, fewer only at
// the model's end, or -1 if the model could not be read.
extern "C" [[clang::import_module("page"), clang::import_name("read_model")]] std::int32_t
ReadModel(double offset, std::byte* destination, std::size_t size);
// The report's next piece; returns nonzero once the page has taken it, 0 if
// it could not be written (the run then stops, its report incomplete).
// `position` is how far the run has read into the model, for a progress
// bar: it can run past the model's size, and back.
extern "C" [[clang::import_module("page"), clang::import_name("report_piece")]] std::int32_t
ReportPiece(const char* data, std::size_t size, double position);
// One or more whole lines, each ending in a line feed.
extern "C" [[clang::import_module("page"), clang::import_name("message")]] void Message(
    const char* data, std::size_t size);

namespace {

void WriteMessage(const std::string& lines) { Message(lines.data(), lines.size()); }

class PageInput final : public quorbel::WindowedInput {
 public:
  using WindowedInput::WindowedInput;

 private:
  std::optional<std::size_t> Fetch(std::uint64_t offset, std::byte* destination,
                                   std::size_t size) override {
    const std::int32_t read = ReadModel(double(offset), destination, size);
    if (read < 0) return std::nullopt;
    return std::min(std::size_t(read), size);
  }
};

class PageSink final : public quorbel::Sink {
 public:
  explicit PageSink(const quorbel::Input& input) : input_(input) {}
  bool Write(const char* data, std::size_t size) override {
    return ReportPiece(data, size, double(input_.Position())) != 0;
  }

 private:
  const quorbel::Input& input_;
};

}  // namespace

extern "C" {

// Room for `size` bytes (the model's name), or 0 if memory cannot grow that
// far.
[[clang::export_name("allocate")]] void* Allocate(std::size_t size) { return std::malloc(size); }

[[clang::export_name("release")]] void Release(void* bytes) { std::free(bytes); }

// Writes the report of the model of `modelSize` bytes (a whole number, below
// 2^53); the read error would name the file `name`. Returns whether the
// report is complete; a piece that the page could not write leaves it
// incomplete without a line, the page saying where it failed to write.
[[clang::export_name("convert")]] bool Convert(double modelSize, const char* name,
                                               std::size_t nameSize) {
  PageInput input{std::uint64_t(modelSize)};
  PageSink sink(input);
  quorbel::MissingBytesWarnings warnings(WriteMessage);
  const quorbel::ConversionResult result = quorbel::ConvertForPage(input, sink, &warnings);
  warnings.Finish();
  const std::string stop = quorbel::StopMessages(result, std::string(name, nameSize));
  if (!stop.empty()) WriteMessage(stop);
  return stop.empty() && result.written;
}

}  // extern "C"
