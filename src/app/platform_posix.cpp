#include <filesystem>
#include <system_error>

#include "app/platform.h"

namespace quorbel::app {

std::vector<std::string> Arguments(int argc, char** argv) { return {argv, argv + argc}; }

std::FILE* OpenFile(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

bool IsDirectory(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

void WriteError(const std::string& text) { std::fputs(text.c_str(), stderr); }

}  // namespace quorbel::app
