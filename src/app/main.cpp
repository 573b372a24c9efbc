// Quorbel FileM3 FileHTML: writes the HTML report of one M3 model file.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/file_input.h"
#include "app/messages.h"
#include "app/platform.h"
#include "app/random_access_file.h"
#include "report/missing_bytes_warnings.h"
#include "report/stop_messages.h"
#include "sections/convert.h"

namespace {

using quorbel::kStatusOpen;
using quorbel::kStatusUsage;

void Complain(const std::string& message) { quorbel::app::WriteError(message); }

int CouldNotOpen(const std::string& path) {
  Complain("Error: Could not open file '" + path + "'.\n");
  return kStatusOpen;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quorbel::app;
  const std::vector<std::string> arguments = Arguments(argc, argv);
  if (arguments.size() != 3) {
    Complain("Usage:\n\tQuorbel FileM3 FileHTML\n");
    return kStatusUsage;
  }
  const std::string& inputPath = arguments[1];
  const std::string& outputPath = arguments[2];

  File inputFile = OpenFile(inputPath, "rb");
  if (inputFile == nullptr || IsDirectory(inputPath)) return CouldNotOpen(inputPath);
  // Opening the output truncates it: never do that to the model itself.
  if (SameFile(inputPath, outputPath)) {
    Complain("Error: Output file '" + outputPath + "' is the input file; it was left untouched.\n");
    return kStatusOpen;
  }
  // A pipe or the like is copied in full before the output is touched.
  quorbel::RandomAccess readable = quorbel::RandomAccessFile(std::move(inputFile));
  if (readable.file == nullptr) {
    Complain(readable.cause.empty() ? quorbel::ReadErrorMessage(inputPath)
                                    : quorbel::TemporaryCopyMessage(
                                          inputPath, readable.temporaryFolder, readable.cause));
    return kStatusOpen;
  }
  inputFile = std::move(readable.file);
  File outputFile = OpenFile(outputPath, "wb");
  if (outputFile == nullptr) return CouldNotOpen(outputPath);
  std::setvbuf(outputFile.get(), nullptr, _IONBF, 0);

  quorbel::FileInput input(inputFile.get());
  quorbel::FileSink sink(outputFile.get());
  quorbel::MissingBytesWarnings warnings(WriteError);
  const quorbel::ConversionResult result = quorbel::Convert(input, sink, &warnings);
  // The one close whose result counts: the report's last bytes reach the file.
  const bool closed = std::fclose(outputFile.release()) == 0;
  warnings.Finish();
  return quorbel::EndOfRun(result, closed, inputPath, outputPath);
}
