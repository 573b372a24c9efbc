// Quorbel FileM3 FileHTML: writes the HTML report of one M3 model file.
#include <cstdio>
#include <string>
#include <vector>

#include "app/platform.h"
#include "report/convert.h"

namespace {

constexpr int kStatusUsage = -1;
constexpr int kStatusOpen = -2;
constexpr int kStatusIncomplete = -3;

void Complain(const std::string& message) { quorbel::app::WriteError(message); }

int CouldNotOpen(const std::string& path) {
  Complain(std::string("Error: Could not open file '") + path + "'.\n");
  return kStatusOpen;
}

// A tag for a terminal: printable ASCII as it is, anything else as '?'.
std::string PrintableTag(quorbel::Tag tag) {
  std::string name(quorbel::NameOf(tag).View());
  for (char& c : name) {
    if (c < ' ' || c > '~') c = '?';
  }
  return name;
}

std::string Hexadecimal(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

void ReportOversized(const quorbel::OversizedBlock& block) {
  Complain("Error: Block '" + PrintableTag(block.entry.tag) + "' at offset 0x" +
           Hexadecimal(block.entry.offset) + " claims " + std::to_string(block.entry.count) +
           " elements of " + std::to_string(block.elementSize) +
           " bytes, 4 GiB or more; the report stops there.\n");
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
    Complain(std::string("Error: Output file '") + outputPath +
             "' is the input file; it was left untouched.\n");
    return kStatusOpen;
  }
  std::FILE* outputFile = OpenFile(outputPath, "wb");
  if (outputFile == nullptr) {
    std::fclose(inputFile);
    return CouldNotOpen(outputPath);
  }
  std::setvbuf(outputFile, nullptr, _IONBF, 0);

  quorbel::FileInput input(inputFile);
  quorbel::FileSink sink(outputFile);
  const quorbel::ConversionResult result = quorbel::Convert(input, sink);
  std::fclose(inputFile);
  const bool closed = std::fclose(outputFile) == 0;

  int status = 0;
  if (result.oversized) {
    ReportOversized(*result.oversized);
    status = kStatusIncomplete;
  }
  if (!result.written || !closed) {
    Complain(std::string("Error: Could not write file '") + outputPath + "'.\n");
    status = kStatusIncomplete;
  }
  return status;
}
