#include "app/random_access_file.h"

#include <sys/stat.h>

#include <cstddef>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>

#include <cstdlib>
#include <string>
#endif

namespace quorbel {

namespace {

constexpr std::size_t kCopyChunkBytes = std::size_t(1) << 20;

#ifdef _WIN32

bool IsPlainFileWithSize(std::FILE* file) {
  struct _stat64 status;
  return _fstat64(_fileno(file), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG &&
         status.st_size > 0;
}

// A new file in the temporary folder, opened for deletion on close: the
// system removes it when its last handle goes, however the process ends.
std::FILE* AnonymousTemporaryFile() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return nullptr;
  wchar_t path[MAX_PATH];
  if (GetTempFileNameW(folder, L"qrb", 0, path) == 0) return nullptr;
  std::FILE* file = _wfopen(path, L"w+bTD");
  if (file == nullptr) DeleteFileW(path);
  return file;
}

#else

bool IsPlainFileWithSize(std::FILE* file) {
  struct stat status;
  return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0;
}

// A new file in TMPDIR, or else /tmp, whose name is removed at once: the
// file goes when it is closed, however the process ends.
std::FILE* AnonymousTemporaryFile() {
  const char* folder = std::getenv("TMPDIR");
  std::string path = folder != nullptr && *folder != '\0' ? folder : "/tmp";
  path += "/quorbel-XXXXXX";
  const int descriptor = mkstemp(path.data());
  if (descriptor < 0) return nullptr;
  unlink(path.c_str());
  std::FILE* file = fdopen(descriptor, "w+b");
  if (file == nullptr) close(descriptor);
  return file;
}

#endif

// Copies `from` to its end into `to`, one chunk at a time, and rewinds `to`.
bool CopyToEnd(std::FILE* from, std::FILE* to) {
  const std::unique_ptr<char[]> chunk(new char[kCopyChunkBytes]);
  std::size_t got = 0;
  do {
    got = std::fread(chunk.get(), 1, kCopyChunkBytes, from);
    if (std::fwrite(chunk.get(), 1, got, to) != got) return false;
  } while (got == kCopyChunkBytes);
  return !std::ferror(from) && std::fflush(to) == 0 && std::fseek(to, 0, SEEK_SET) == 0;
}

}  // namespace

std::FILE* RandomAccessFile(std::FILE* file) {
  if (IsPlainFileWithSize(file)) return file;
  std::FILE* copy = AnonymousTemporaryFile();
  if (copy != nullptr && !CopyToEnd(file, copy)) {
    std::fclose(copy);
    copy = nullptr;
  }
  return copy;
}

}  // namespace quorbel
