// Quorbel FileM3 FileHTML: writes the HTML report of one M3 model file.
#include <cstdio>
#include <string>
#include <vector>

#include "app/messages.h"
#include "app/platform.h"
#include "app/random_access_file.h"
#include "report/convert.h"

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

  std::FILE* inputFile = OpenFile(inputPath, "rb");
  if (inputFile == nullptr) return CouldNotOpen(inputPath);
  if (IsDirectory(inputPath)) {
    std::fclose(inputFile);
    return CouldNotOpen(inputPath);
  }
  // Opening the output truncates it: never do that to the model itself.
  if (SameFile(inputPath, outputPath)) {
    std::fclose(inputFile);
    Complain("Error: Output file '" + outputPath + "' is the input file; it was left untouched.\n");
    return kStatusOpen;
  }
  // A pipe or the like is copied in full before the output is touched.
  const quorbel::RandomAccess readable = quorbel::RandomAccessFile(inputFile);
  if (readable.file != inputFile) std::fclose(inputFile);
  if (readable.file == nullptr) {
    Complain(readable.cause.empty() ? quorbel::ReadErrorMessage(inputPath)
                                    : quorbel::TemporaryCopyMessage(
                                          inputPath, readable.temporaryFolder, readable.cause));
    return kStatusOpen;
  }
  inputFile = readable.file;
  std::FILE* outputFile = OpenFile(outputPath, "wb");
  if (outputFile == nullptr) {
    std::fclose(inputFile);
    return CouldNotOpen(outputPath);
  }
  std::setvbuf(outputFile, nullptr, _IONBF, 0);

  quorbel::FileInput input(inputFile);
  quorbel::FileSink sink(outputFile);
  quorbel::MissingBytesWarnings warnings(WriteError);
  const quorbel::ConversionResult result = quorbel::Convert(input, sink, &warnings);
  std::fclose(inputFile);
  const bool closed = std::fclose(outputFile) == 0;
  warnings.Finish();
  return quorbel::EndOfRun(result, closed, inputPath, outputPath);
}
