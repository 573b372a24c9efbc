#include "app/random_access_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>

#include <cstdlib>
#endif

namespace quorbel {

namespace {

constexpr std::size_t kCopyChunkBytes = std::size_t(1) << 20;

// The folder of a temporary copy, and the file made there or why none was.
struct TemporaryFile {
  std::FILE* file = nullptr;
  std::string folder;
  std::string cause;
};

std::string ErrnoText(int error) { return std::generic_category().message(error); }

// The error of a write that came back short: the system's, where it gave one.
int WriteError() { return errno != 0 ? errno : EIO; }

#ifdef _WIN32

std::optional<std::uint64_t> RegularFileSize(std::FILE* file) {
  struct _stat64 status;
  if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return {};
  return std::uint64_t(status.st_size);
}

std::string Utf8(const wchar_t* text, std::size_t size) {
  const int length = int(size);
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string utf8(std::size_t(bytes > 0 ? bytes : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

// The system's text for an error code, without its closing period and line end.
std::string SystemText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string utf8 = length > 0 ? Utf8(text, length) : "Error " + std::to_string(error);
  LocalFree(text);
  while (!utf8.empty() &&
         (utf8.back() == '.' || utf8.back() == '\r' || utf8.back() == '\n' || utf8.back() == ' ')) {
    utf8.pop_back();
  }
  return utf8;
}

// A new file in the temporary folder, opened for deletion on close: the
// system removes it when its last handle goes, however the process ends.
TemporaryFile AnonymousTemporaryFile() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0) return {nullptr, "", SystemText(GetLastError())};
  if (length > MAX_PATH) return {nullptr, "", SystemText(ERROR_FILENAME_EXCED_RANGE)};
  // The folder as a user names it, without the separator the system puts last.
  TemporaryFile temporary{nullptr, Utf8(folder, length > 3 ? length - 1 : length), ""};
  wchar_t path[MAX_PATH];
  if (GetTempFileNameW(folder, L"qrb", 0, path) == 0) {
    temporary.cause = SystemText(GetLastError());
    return temporary;
  }
  temporary.file = _wfopen(path, L"w+bTD");
  if (temporary.file == nullptr) {
    temporary.cause = ErrnoText(errno);
    DeleteFileW(path);
  }
  return temporary;
}

#else

std::optional<std::uint64_t> RegularFileSize(std::FILE* file) {
  struct stat status;
  if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return {};
  return std::uint64_t(status.st_size);
}

// A new file in TMPDIR, or else /tmp, whose name is removed at once: the
// file goes when it is closed, however the process ends.
TemporaryFile AnonymousTemporaryFile() {
  const char* folder = std::getenv("TMPDIR");
  TemporaryFile temporary{nullptr, folder != nullptr && *folder != '\0' ? folder : "/tmp", ""};
  std::string path = temporary.folder + "/quorbel-XXXXXX";
  const int descriptor = mkstemp(path.data());
  if (descriptor < 0) {
    temporary.cause = ErrnoText(errno);
    return temporary;
  }
  unlink(path.c_str());
  temporary.file = fdopen(descriptor, "w+b");
  if (temporary.file == nullptr) {
    temporary.cause = ErrnoText(errno);
    close(descriptor);
  }
  return temporary;
}

#endif

// Copies `from` to its end into `to`, after the bytes `first` already read
// from it, one chunk at a time, and rewinds `to`. Returns the error of the
// first write to `to` that failed, or 0; `from` tells its own error.
int CopyToEnd(std::string_view first, std::FILE* from, std::FILE* to) {
  if (std::fwrite(first.data(), 1, first.size(), to) != first.size()) return WriteError();
  const std::unique_ptr<char[]> chunk(new char[kCopyChunkBytes]);
  std::size_t got = 0;
  do {
    got = std::fread(chunk.get(), 1, kCopyChunkBytes, from);
    if (std::fwrite(chunk.get(), 1, got, to) != got) return WriteError();
  } while (got == kCopyChunkBytes);
  if (std::ferror(from)) return 0;
  if (std::fflush(to) != 0 || std::fseek(to, 0, SEEK_SET) != 0) return WriteError();
  return 0;
}

RandomAccess Copy(std::FILE* file, std::string_view first) {
  TemporaryFile copy = AnonymousTemporaryFile();
  if (copy.file == nullptr) return {nullptr, copy.folder, copy.cause};
  const int error = CopyToEnd(first, file, copy.file);
  if (error == 0 && !std::ferror(file)) return {copy.file, "", ""};
  std::fclose(copy.file);
  if (error == 0) return {};
  return {nullptr, copy.folder, ErrnoText(error)};
}

}  // namespace

RandomAccess RandomAccessFile(std::FILE* file) {
  const std::optional<std::uint64_t> size = RegularFileSize(file);
  if (!size) return Copy(file, "");
  if (*size > 0) return {file, "", ""};
  // A size of 0 is the truth for an empty file, and no more than a guess
  // for some others (under /proc): one byte tells them apart.
  char byte = 0;
  if (std::fread(&byte, 1, 1, file) == 1) return Copy(file, std::string_view(&byte, 1));
  if (std::ferror(file)) return {};
  std::rewind(file);
  return {file, "", ""};
}

}  // namespace quorbel
