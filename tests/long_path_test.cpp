// The extended-length form that Windows needs for paths of 260 characters
// or more.
#include "app/long_path.h"

#include <gtest/gtest.h>

#include <string>

namespace quorbel::app {
namespace {

// A path component of `size` letters; two of them make a long path.
std::wstring Name(std::size_t size, wchar_t letter) { return std::wstring(size, letter); }

TEST(LongPath, FormsOfFullRelativeAndDevicePaths) {
  const std::wstring a = Name(150, L'a');
  const std::wstring b = Name(150, L'b');
  struct Case {
    std::wstring path;
    std::wstring form;
    bool relative;
  };
  for (const Case& c : {
           // Short paths stay as they are, whatever their separators.
           Case{L"C:\\models\\a.m3", L"C:\\models\\a.m3", false},
           Case{L"C:/models/../a.m3", L"C:/models/../a.m3", false},
           Case{L"\\\\server\\share\\a.m3", L"\\\\server\\share\\a.m3", false},
           Case{L"C:\\", L"C:\\", false},
           // Long drive paths: backslashes, "." and ".." resolved, no ".."
           // past the drive, doubled separators made one, a last one kept.
           Case{L"C:\\" + a + L"\\" + b, L"\\\\?\\C:\\" + a + L"\\" + b, false},
           Case{L"a:/" + a + L"/" + b, L"\\\\?\\a:\\" + a + L"\\" + b, false},
           Case{L"Z:\\" + a + L"\\" + b, L"\\\\?\\Z:\\" + a + L"\\" + b, false},
           Case{L"C:\\" + a + L"\\.\\x\\..\\" + b, L"\\\\?\\C:\\" + a + L"\\" + b, false},
           Case{L"C:\\..\\..\\" + a + L"\\\\" + b, L"\\\\?\\C:\\" + a + L"\\" + b, false},
           Case{L"C:\\" + a + L"\\" + b + L"\\", L"\\\\?\\C:\\" + a + L"\\" + b + L"\\", false},
           // Long network paths: ".." cannot leave the share.
           Case{L"\\\\server\\share\\" + a + L"\\" + b,
                L"\\\\?\\UNC\\server\\share\\" + a + L"\\" + b, false},
           Case{L"//server/share/" + a + L"/../../" + b + L"/" + a,
                L"\\\\?\\UNC\\server\\share\\" + b + L"\\" + a, false},
           // Device paths are the system's own: left alone.
           Case{L"\\\\?\\C:\\" + a + L"/" + b, L"\\\\?\\C:\\" + a + L"/" + b, false},
           Case{L"\\\\.\\C:\\" + a + L"\\..\\" + b, L"\\\\.\\C:\\" + a + L"\\..\\" + b, false},
           // A server whose name begins with a dot is no device.
           Case{L"\\\\.server\\share\\" + a + L"\\" + b,
                L"\\\\?\\UNC\\.server\\share\\" + a + L"\\" + b, false},
           // Relative paths, to the current directory, to the current drive,
           // and to a drive's current directory, need the system's full path.
           Case{a + L"\\" + b, a + L"\\" + b, true},
           Case{L"..\\" + a + L"\\" + b, L"..\\" + a + L"\\" + b, true},
           Case{L"\\" + a + L"\\" + b, L"\\" + a + L"\\" + b, true},
           Case{L"C:" + a + L"\\" + b, L"C:" + a + L"\\" + b, true},
           Case{L"", L"", true},
       }) {
    const std::string shown(c.path.begin(), c.path.end());
    EXPECT_EQ(LongPathForm(c.path), c.form) << shown;
    EXPECT_EQ(IsRelativePath(c.path), c.relative) << shown;
  }
}

TEST(LongPath, FormFromTheLengthOfWindowsLimitOn) {
  const std::wstring below = L"C:\\" + Name(kMaxPath - 4, L'a');
  ASSERT_EQ(below.size(), kMaxPath - 1);
  EXPECT_EQ(LongPathForm(below), below);
  const std::wstring at = below + L"a";
  EXPECT_EQ(LongPathForm(at), L"\\\\?\\" + at);
}

// The full path of a relative path in the folder C:\work; a full path
// is never asked for.
std::wstring InWork(const std::wstring& path) {
  return IsRelativePath(path) ? L"C:\\work\\" + path : L"asked for " + path;
}

TEST(LongPath, RelativePathIsMadeFullWhereItsFullPathIsLong) {
  const std::size_t work = std::wstring(L"C:\\work\\").size();
  const std::wstring below = Name(kMaxPath - 1 - work, L'a');
  const std::wstring at = Name(kMaxPath - work, L'a');
  const std::wstring full = L"C:\\" + Name(150, L'a') + L"\\" + Name(150, L'b');
  struct Case {
    std::wstring path;
    std::wstring form;
  };
  for (const Case& c : {
           Case{L"a.m3", L"a.m3"},
           Case{below, below},
           Case{at, L"\\\\?\\C:\\work\\" + at},
           Case{L"x/../" + at, L"\\\\?\\C:\\work\\" + at},
           Case{L"C:\\a.m3", L"C:\\a.m3"},
           Case{full, L"\\\\?\\" + full},
       }) {
    EXPECT_EQ(SystemPathForm(c.path, InWork), c.form) << c.path.size() << " characters";
  }
}

}  // namespace
}  // namespace quorbel::app
