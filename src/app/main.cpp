// Quorbel FileM3 FileHTML: writes the HTML report of one M3 model file.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/messages.h"
#include "app/random_access_file.h"
#include "report/convert.h"

namespace {

constexpr int kStatusUsage = -1;
constexpr int kStatusOpen = -2;
constexpr int kStatusIncomplete = -3;

void Complain(const std::string& message) { std::fputs(message.c_str(), stderr); }

int CouldNotOpen(const char* path) {
  Complain(std::string("Error: Could not open file '") + path + "'.\n");
  return kStatusOpen;
}

bool IsDirectory(const char* path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

bool SameFile(const char* a, const char* b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

std::string ReadError(const char* path) {
  return std::string("Error: Could not read file '") + path + "'.\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    Complain("Usage:\n\tQuorbel FileM3 FileHTML\n");
    return kStatusUsage;
  }
  const char* inputPath = argv[1];
  const char* outputPath = argv[2];

  std::FILE* inputFile = std::fopen(inputPath, "rb");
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
  // A pipe or the like is copied in full before the output is touched.
  std::FILE* readable = quorbel::RandomAccessFile(inputFile);
  if (readable != inputFile) std::fclose(inputFile);
  if (readable == nullptr) {
    Complain(ReadError(inputPath));
    return kStatusOpen;
  }
  inputFile = readable;
  std::FILE* outputFile = std::fopen(outputPath, "wb");
  if (outputFile == nullptr) {
    std::fclose(inputFile);
    return CouldNotOpen(outputPath);
  }
  std::setvbuf(outputFile, nullptr, _IONBF, 0);

  quorbel::FileInput input(inputFile);
  quorbel::FileSink sink(outputFile);
  quorbel::MissingBytesWarnings warnings;
  const quorbel::ConversionResult result = quorbel::Convert(input, sink, &warnings);
  std::fclose(inputFile);
  const bool closed = std::fclose(outputFile) == 0;
  warnings.Finish();

  int status = 0;
  if (result.oversized) {
    Complain(quorbel::OversizedMessage(*result.oversized));
    status = kStatusIncomplete;
  }
  if (!result.read) {
    Complain(ReadError(inputPath));
    status = kStatusIncomplete;
  }
  if (!result.written || !closed) {
    Complain(std::string("Error: Could not write file '") + outputPath + "'.\n");
    status = kStatusIncomplete;
  }
  return status;
}
