// Windows hands programs their arguments as UTF-16; the narrow argv and
// fopen go through the ANSI code page, which cannot hold most names. So the
// arguments are taken from the wide command line, carried as UTF-8, and
// turned back into UTF-16 to open files.
#include <windows.h>
// After windows.h, which it builds on.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <system_error>

#include "app/long_path.h"
#include "app/platform.h"

static_assert(sizeof(__int64) == sizeof(quorbel::app::FilePosition), "file positions of 64 bits");

namespace quorbel::app {
namespace {

std::string Utf8(const wchar_t* text, int size) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, size, nullptr, 0, nullptr, nullptr);
  std::string utf8(std::size_t(bytes > 0 ? bytes : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, size, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

std::wstring Wide(const std::string& utf8) {
  const int size = int(utf8.size());
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(std::size_t(units > 0 ? units : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), units);
  return wide;
}

// The full path of a relative one, as the system makes it.
std::wstring FullPathName(const std::wstring& path) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return path;
  full.resize(length);
  return full;
}

// A path as Arguments gives it, in the form the system opens whatever its
// length.
std::wstring SystemPath(const std::string& path) {
  return SystemPathForm(Wide(path), FullPathName);
}

std::wstring WideMode(const char* mode) { return std::wstring(mode, mode + std::strlen(mode)); }

// What names one file whatever the path to it: its volume and its index
// there. Links are followed, so a link to a file is that file.
struct FileIdentity {
  DWORD volume;
  DWORD indexHigh;
  DWORD indexLow;
};

bool IdentityOf(const std::string& path, FileIdentity& identity) {
  const HANDLE file = CreateFileW(SystemPath(path).c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information;
  const bool known = GetFileInformationByHandle(file, &information) != 0;
  CloseHandle(file);
  if (!known) return false;
  identity = {information.dwVolumeSerialNumber, information.nFileIndexHigh,
              information.nFileIndexLow};
  return true;
}

// The system's text for an error code, without its closing period and line end.
std::string SystemText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string utf8 = length > 0 ? Utf8(text, int(length)) : "Error " + std::to_string(error);
  LocalFree(text);
  while (!utf8.empty() &&
         (utf8.back() == '.' || utf8.back() == '\r' || utf8.back() == '\n' || utf8.back() == ' ')) {
    utf8.pop_back();
  }
  return utf8;
}

}  // namespace

std::vector<std::string> Arguments(int, char**) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8(wide[i], int(std::wcslen(wide[i]))));
  LocalFree(wide);
  return arguments;
}

File OpenFile(const std::string& path, const char* mode) {
  return File(_wfopen(SystemPath(path).c_str(), WideMode(mode).c_str()));
}

bool IsDirectory(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool SameFile(const std::string& a, const std::string& b) {
  FileIdentity first{};
  FileIdentity second{};
  return IdentityOf(a, first) && IdentityOf(b, second) && first.volume == second.volume &&
         first.indexHigh == second.indexHigh && first.indexLow == second.indexLow;
}

bool SeekFile(std::FILE* file, FilePosition position) {
  return _fseeki64(file, position, SEEK_SET) == 0;
}

std::optional<FilePosition> EndOfFile(std::FILE* file) {
  if (_fseeki64(file, 0, SEEK_END) != 0) return std::nullopt;
  const __int64 end = _ftelli64(file);
  if (end < 0) return std::nullopt;
  return FilePosition(end);
}

std::optional<std::uint64_t> PlainFileSize(std::FILE* file) {
  struct _stat64 status;
  if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return {};
  return std::uint64_t(status.st_size);
}

// Opened for deletion on close: the system removes the file when its last
// handle goes.
TemporaryFile AnonymousTemporaryFile() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0) return {nullptr, "", SystemText(GetLastError())};
  if (length > MAX_PATH) return {nullptr, "", SystemText(ERROR_FILENAME_EXCED_RANGE)};
  // Without the separator that the system puts last.
  TemporaryFile temporary{nullptr, Utf8(folder, int(length > 3 ? length - 1 : length)), ""};
  wchar_t path[MAX_PATH];
  if (GetTempFileNameW(folder, L"qrb", 0, path) == 0) {
    temporary.cause = SystemText(GetLastError());
    return temporary;
  }
  temporary.file.reset(_wfopen(path, L"w+bTD"));
  if (temporary.file == nullptr) {
    temporary.cause = std::generic_category().message(errno);
    DeleteFileW(path);
  }
  return temporary;
}

// A console shows the text through its wide interface, so that any name in a
// message reads right; a file or pipe gets the UTF-8 bytes, line feeds untranslated.
void WriteError(const std::string& text) {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(error, &mode)) {
    const std::wstring wide = Wide(text);
    DWORD written = 0;
    WriteConsoleW(error, wide.data(), DWORD(wide.size()), &written, nullptr);
    return;
  }
  _setmode(_fileno(stderr), _O_BINARY);
  std::fputs(text.c_str(), stderr);
}

}  // namespace quorbel::app
