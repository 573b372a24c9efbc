// What the entry needs from the operating system: its arguments, files opened
// by name, plain and temporary files, and the error stream. Paths are UTF-8 on Windows, where the
// arguments arrive as UTF-16, and bytes as given elsewhere.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace quorbel::app {

// The arguments, the program's own name first.
std::vector<std::string> Arguments(int argc, char** argv);

// std::fopen by a path as Arguments gives it.
std::FILE* OpenFile(const std::string& path, const char* mode);

bool IsDirectory(const std::string& path);

// Whether both paths name one existing file (through links or other spellings).
bool SameFile(const std::string& a, const std::string& b);

// The size of a plain file as the system gives it (0 for some that hold
// bytes, as under /proc); nothing for anything else.
std::optional<std::uint64_t> PlainFileSize(std::FILE* file);

// A new file for reading and writing in the temporary folder, which no path
// names and which goes when it is closed, however the process ends.
struct TemporaryFile {
  std::FILE* file = nullptr;  // nullptr if none could be made
  std::string folder;         // as a user names it
  std::string cause;          // the system's reason, when no file could be made
};
TemporaryFile AnonymousTemporaryFile();

// Writes the text to the standard error stream as it stands.
void WriteError(const std::string& text);

}  // namespace quorbel::app
