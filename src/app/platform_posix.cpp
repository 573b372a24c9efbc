// Positions of 64 bits through fseeko and ftello, whatever the width of long.
#define _FILE_OFFSET_BITS 64

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/platform.h"

// The build stops here if off_t has another width, so the casts between the two types below lose
// nothing.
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
  // With an error code the call does not throw: an output that does not exist yet gives false, and
  // main goes on to create it.
  return std::filesystem::equivalent(a, b, error);
}

bool SeekFile(std::FILE* file, FilePosition position) {
  return fseeko(file, off_t(position), SEEK_SET) == 0;
}

std::optional<FilePosition> EndOfFile(std::FILE* file) {
  // Leaves the file positioned at its end, so a caller must seek before reading.
  if (fseeko(file, 0, SEEK_END) != 0) return std::nullopt;
  const off_t end = ftello(file);
  if (end < 0) return std::nullopt;
  return FilePosition(end);
}

std::optional<std::uint64_t> PlainFileSize(std::FILE* file) {
  struct stat status;
  // A pipe or terminal is not a regular file and gives nothing, which makes RandomAccessFile copy
  // it.
  if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return {};
  return std::uint64_t(status.st_size);
}

// In TMPDIR, or else /tmp; its name is removed at once.
TemporaryFile AnonymousTemporaryFile() {
  const char* folder = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  TemporaryFile temporary{nullptr, folder != nullptr && *folder != '\0' ? folder : "/tmp", ""};
  std::string path = temporary.folder + "/quorbel-XXXXXX";
  // mkstemp replaces the six X in place, so `path` then holds the real name for unlink.
  const int descriptor = mkstemp(path.data());
  if (descriptor < 0) {
    temporary.cause = std::generic_category().message(errno);
    return temporary;
  }
  // The open descriptor keeps the file usable without a name.
  unlink(path.c_str());
  temporary.file.reset(fdopen(descriptor, "w+b"));
  if (temporary.file == nullptr) {
    temporary.cause = std::generic_category().message(errno);
    // A failed fdopen leaves the descriptor open; errno is read first, as close may change it.
    close(descriptor);
  }
  return temporary;
}

void WriteError(const std::string& text) { std::fputs(text.c_str(), stderr); }

}  // namespace quorbel::app
