#include "app/long_path.h"

#include <vector>

namespace quorbel::app {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// "C:\" or "C:/".
bool IsDrivePath(std::wstring_view path) {
  return path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == L':' && IsSeparator(path[2]);
}

// Two separators first: a network path, or with "?" or "." and a separator
// after them, a device path.
bool IsNetworkPath(std::wstring_view path) {
  return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

bool IsDevicePath(std::wstring_view path) {
  return IsNetworkPath(path) && path.size() >= 4 && (path[2] == L'?' || path[2] == L'.') &&
         IsSeparator(path[3]);
}

// The components of `path` from `first` on, with "." dropped and each ".."
// taking away the component before it, if there is one.
std::vector<std::wstring_view> Components(std::wstring_view path, std::size_t first) {
  std::vector<std::wstring_view> components;
  std::size_t start = first;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    const std::wstring_view component = path.substr(start, end - start);
    if (component == L"..") {
      if (!components.empty()) components.pop_back();
    } else if (!component.empty() && component != L".") {
      components.push_back(component);
    }
    start = end + 1;
  }
  return components;
}

// Where the root of a full path ends, which ".." cannot leave: after "C:",
// or after "\\server\share".
std::size_t RootEnd(std::wstring_view path) {
  if (IsDrivePath(path)) return 2;
  std::size_t end = 2;
  for (int part = 0; part != 2; ++part) {
    if (part == 1 && end < path.size()) ++end;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
  }
  return end;
}

// The extended-length form of a full path: "\\?\" and the drive, or
// "\\?\UNC\" and the server and share, then the components, joined by
// backslashes; a separator at the end stays.
std::wstring ExtendedLengthForm(std::wstring_view path) {
  const bool drive = IsDrivePath(path);
  const std::size_t rootStart = drive ? 0 : 2;
  const std::size_t rootEnd = RootEnd(path);
  std::wstring form = drive ? L"\\\\?\\" : L"\\\\?\\UNC\\";
  for (const wchar_t c : path.substr(rootStart, rootEnd - rootStart)) {
    form += IsSeparator(c) ? L'\\' : c;
  }
  for (const std::wstring_view component : Components(path, rootEnd)) {
    form += L'\\';
    form += component;
  }
  if (IsSeparator(path.back())) form += L'\\';
  return form;
}

}  // namespace

bool IsRelativePath(std::wstring_view path) { return !IsDrivePath(path) && !IsNetworkPath(path); }

std::wstring LongPathForm(std::wstring_view path) {
  if (path.size() < kMaxPath || IsRelativePath(path) || IsDevicePath(path)) {
    return std::wstring(path);
  }
  return ExtendedLengthForm(path);
}

std::wstring SystemPathForm(const std::wstring& path, FullPathOf fullPathOf) {
  if (!IsRelativePath(path)) return LongPathForm(path);
  const std::wstring full = fullPathOf(path);
  return full.size() < kMaxPath ? path : LongPathForm(full);
}

}  // namespace quorbel::app
