// Windows opens a path of MAX_PATH (260) characters or more only in its
// extended-length form: "\\?\" before a full path, or "\\?\UNC\" in place of
// the "\\" that begins a network path. In that form the system takes the
// path as it stands, so its separators must be backslashes and its "." and
// ".." components resolved beforehand. Plain string work, kept apart from
// the system so that it is tested on every platform.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorbel::app {

inline constexpr std::size_t kMaxPath = 260;

// Whether `path` depends on a current directory or drive: anything but a
// drive path ("C:\", "C:/"), a network path ("\\server\share") or a device
// path ("\\?\", "\\.\").
bool IsRelativePath(std::wstring_view path);

// `path` as the system must be given it: a full path of kMaxPath characters
// or more in its extended-length form, anything else as it stands.
std::wstring LongPathForm(std::wstring_view path);

// The full path of a relative one, as the system makes it.
using FullPathOf = std::wstring (*)(const std::wstring& path);

// `path` as the system opens it whatever its length: LongPathForm of a full
// path; a relative path as it stands, or in the extended-length form of its
// full path (from `fullPathOf`) where that is of kMaxPath characters or more.
std::wstring SystemPathForm(const std::wstring& path, FullPathOf fullPathOf);

}  // namespace quorbel::app
