// Runs the built tool as a user would and collects what it printed.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quorbel::testing {

struct ToolRun {
  int status;  // the exit status as the shell sees it (0 to 255), or -1
  std::string out;
  std::string err;
  long peakResidentKiB;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs `program` with `arguments`, its output streams going to files in
// `scratch`.
inline ToolRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& scratch) {
  const std::filesystem::path outPath = scratch / "tool.stdout";
  const std::filesystem::path errPath = scratch / "tool.stderr";
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int wait = 0;
  rusage usage{};
  wait4(child, &wait, 0, &usage);
  return ToolRun{WIFEXITED(wait) ? WEXITSTATUS(wait) : -1, ReadFile(outPath), ReadFile(errPath),
                 usage.ru_maxrss};
}

inline ToolRun RunTool(const std::vector<std::string>& arguments,
                       const std::filesystem::path& scratch) {
  return RunProgram(QUORBEL_BINARY, arguments, scratch);
}

}  // namespace quorbel::testing
