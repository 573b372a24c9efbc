// Runs the built tool as a user would and collects what it printed.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace quorbel::testing {

// A fresh directory of its own under the system's temporary directory,
// removed with all it holds when the object goes, whether the test passed
// or not.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorbel-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code error;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path_, error);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The most that a run of the tool may write to any one file. A build whose
// size rule is broken could otherwise fill the disk with the report of a
// block that a tiny file declares huge; past this limit the child is
// stopped by SIGXFSZ and its status is -1.
inline constexpr rlim_t kToolFileSizeLimit = rlim_t(256) << 20;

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
    const rlimit limit{kToolFileSizeLimit, kToolFileSizeLimit};
    setrlimit(RLIMIT_FSIZE, &limit);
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
