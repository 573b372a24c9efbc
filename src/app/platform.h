// What the entry needs from the operating system: its arguments, files opened
// by name and positioned, plain and temporary files, and the error stream.
// Paths are UTF-8 on Windows, where the arguments arrive as UTF-16, and bytes
// as given elsewhere.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorbel::app {

// An open file, closed when it goes.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A position in a file, from its start: 64 bits on every platform, where
// std::fseek takes a long, which has 32 bits on some.
using FilePosition = std::int64_t;

// The arguments, the program's own name first.
std::vector<std::string> Arguments(int argc, char** argv);

// std::fopen by a path as Arguments gives it.
File OpenFile(const std::string& path, const char* mode);

bool IsDirectory(const std::string& path);

// Whether both paths name one existing file (through links or other spellings).
bool SameFile(const std::string& a, const std::string& b);

// Moves the file to `position`; false if it cannot.
bool SeekFile(std::FILE* file, FilePosition position);

// The position of the end of the file, or nothing if it has none.
std::optional<FilePosition> EndOfFile(std::FILE* file);

// The size of a plain file as the system gives it (0 for some that hold
// bytes, as under /proc); nothing for anything else.
std::optional<std::uint64_t> PlainFileSize(std::FILE* file);

// A new file for reading and writing in the temporary folder, which no path
// names and which goes when it is closed, however the process ends.
struct TemporaryFile {
  File file;           // null if none could be made
  std::string folder;  // as a user names it
  std::string cause;   // the system's reason, when no file could be made
};
TemporaryFile AnonymousTemporaryFile();

// Writes the text to the standard error stream as it stands.
void WriteError(const std::string& text);

}  // namespace quorbel::app
