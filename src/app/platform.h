// What the entry needs from the operating system: its arguments, files opened
// by name, positioned and copied, and the error stream. Paths are UTF-8 on
// Windows, where the arguments arrive as UTF-16, and bytes as given elsewhere.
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

// Whether the file is a plain file whose size reads as more than 0.
bool IsPlainFileWithSize(std::FILE* file);

// A new file for reading and writing that no path names, which goes when it
// is closed, however the process ends; nullptr if none can be made.
File AnonymousTemporaryFile();

// Writes the text to the standard error stream as it stands.
void WriteError(const std::string& text);

}  // namespace quorbel::app
