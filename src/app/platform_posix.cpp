#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

std::optional<std::uint64_t> PlainFileSize(std::FILE* file) {
  struct stat status;
  if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return {};
  return std::uint64_t(status.st_size);
}

// In TMPDIR, or else /tmp; its name is removed at once.
TemporaryFile AnonymousTemporaryFile() {
  const char* folder = std::getenv("TMPDIR");
  TemporaryFile temporary{nullptr, folder != nullptr && *folder != '\0' ? folder : "/tmp", ""};
  std::string path = temporary.folder + "/quorbel-XXXXXX";
  const int descriptor = mkstemp(path.data());
  if (descriptor < 0) {
    temporary.cause = std::generic_category().message(errno);
    return temporary;
  }
  unlink(path.c_str());
  temporary.file = fdopen(descriptor, "w+b");
  if (temporary.file == nullptr) {
    temporary.cause = std::generic_category().message(errno);
    close(descriptor);
  }
  return temporary;
}

void WriteError(const std::string& text) { std::fputs(text.c_str(), stderr); }

}  // namespace quorbel::app
