// Positions of 64 bits through fseeko and ftello, whatever the width of long.
#define _FILE_OFFSET_BITS 64

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/platform.h"

static_assert(sizeof(off_t) == sizeof(quorbel::app::FilePosition), "file positions of 64 bits");

namespace quorbel::app {

std::vector<std::string> Arguments(int argc, char** argv) { return {argv, argv + argc}; }

File OpenFile(const std::string& path, const char* mode) {
  return File(std::fopen(path.c_str(), mode));
}

bool IsDirectory(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

bool SeekFile(std::FILE* file, FilePosition position) {
  return fseeko(file, off_t(position), SEEK_SET) == 0;
}

std::optional<FilePosition> EndOfFile(std::FILE* file) {
  if (fseeko(file, 0, SEEK_END) != 0) return std::nullopt;
  const off_t end = ftello(file);
  if (end < 0) return std::nullopt;
  return FilePosition(end);
}

bool IsPlainFileWithSize(std::FILE* file) {
  struct stat status;
  return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0;
}

// A new file in TMPDIR, or else /tmp, whose name is removed at once.
File AnonymousTemporaryFile() {
  const char* folder = std::getenv("TMPDIR");
  std::string path = folder != nullptr && *folder != '\0' ? folder : "/tmp";
  path += "/quorbel-XXXXXX";
  const int descriptor = mkstemp(path.data());
  if (descriptor < 0) return nullptr;
  unlink(path.c_str());
  File file(fdopen(descriptor, "w+b"));
  if (file == nullptr) close(descriptor);
  return file;
}

void WriteError(const std::string& text) { std::fputs(text.c_str(), stderr); }

}  // namespace quorbel::app
