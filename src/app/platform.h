// What the entry needs from the operating system: its arguments, files opened
// by name, and the error stream. Paths are UTF-8 on Windows, where the
// arguments arrive as UTF-16, and bytes as given elsewhere.
#pragma once

#include <cstdio>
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

// Writes the text to the standard error stream as it stands.
void WriteError(const std::string& text);

}  // namespace quorbel::app
