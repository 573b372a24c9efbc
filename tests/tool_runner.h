// Runs the built tool as a user would and collects what it printed.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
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
// stopped by SIGXFSZ (without a core file) and its status is -1.
inline constexpr std::uint64_t kToolFileSizeLimit = std::uint64_t(256) << 20;

// Root reads and writes every file whatever its permissions, so a test of
// permissions that runs as root runs the tool as nobody instead.
inline constexpr uid_t kUnprivilegedUser = 65534;
// The status of a run whose child could not become that user.
inline constexpr int kCannotDropPrivileges = 125;

// The tool's exit statuses other than 0, as the shell sees them.
inline constexpr int kUsage = 255;       // -1
inline constexpr int kOpen = 254;        // -2
inline constexpr int kIncomplete = 253;  // -3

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

inline void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Runs `program` with `arguments`, its output streams going to files in
// `scratch`. The files it writes are held to `fileSizeLimit` bytes. An
// `unprivileged` run made by root runs as kUnprivilegedUser.
inline ToolRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& scratch,
                          std::uint64_t fileSizeLimit = kToolFileSizeLimit,
                          bool unprivileged = false) {
  const std::filesystem::path outPath = scratch / "tool.stdout";
  const std::filesystem::path errPath = scratch / "tool.stderr";
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const rlimit limit{fileSizeLimit, fileSizeLimit};
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_FSIZE, &limit);
    setrlimit(RLIMIT_CORE, &noCore);
    signal(SIGXFSZ, SIG_DFL);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    if (unprivileged && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedUser) != 0 ||
         setuid(kUnprivilegedUser) != 0)) {
      _exit(kCannotDropPrivileges);
    }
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
                       const std::filesystem::path& scratch,
                       std::uint64_t fileSizeLimit = kToolFileSizeLimit) {
  return RunProgram(QUORBEL_BINARY, arguments, scratch, fileSizeLimit);
}

// Whether every user may run the program at `path`: it, and every folder
// on the way to it, lets others in.
inline bool EveryoneRuns(const std::filesystem::path& path) {
  for (std::filesystem::path step = std::filesystem::absolute(path);; step = step.parent_path()) {
    struct stat status {};
    if (stat(step.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0) return false;
    if (step == step.parent_path()) return true;
  }
}

// The tool for an unprivileged run. As root, hands `scratch` and all it
// holds to kUnprivilegedUser, with a copy of the tool there if the build
// lies where that user cannot reach it; call it once the files of the test
// are made.
inline std::string UnprivilegedTool(const std::filesystem::path& scratch) {
  if (geteuid() != 0) return QUORBEL_BINARY;
  std::filesystem::path tool = QUORBEL_BINARY;
  if (!EveryoneRuns(tool)) {
    tool = scratch / "Quorbel";
    std::filesystem::copy_file(QUORBEL_BINARY, tool,
                               std::filesystem::copy_options::overwrite_existing);
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch)) {
    if (lchown(entry.path().c_str(), kUnprivilegedUser, kUnprivilegedUser) != 0) std::abort();
  }
  if (chown(scratch.c_str(), kUnprivilegedUser, kUnprivilegedUser) != 0) std::abort();
  return tool.string();
}

// The run of the tool by a user that file permissions bind.
inline ToolRun RunToolUnprivileged(const std::vector<std::string>& arguments,
                                   const std::filesystem::path& scratch) {
  return RunProgram(UnprivilegedTool(scratch), arguments, scratch, kToolFileSizeLimit, true);
}

// Runs `script` with bash in `scratch`, where "$1" is the tool; an
// `unprivileged` run is made as RunToolUnprivileged makes it.
inline ToolRun RunShell(const std::string& script, const std::filesystem::path& scratch,
                        bool unprivileged = false) {
  const std::string tool = unprivileged ? UnprivilegedTool(scratch) : QUORBEL_BINARY;
  return RunProgram("/bin/bash", {"-c", "cd \"$2\" && " + script, "bash", tool, scratch.string()},
                    scratch, kToolFileSizeLimit, unprivileged);
}

}  // namespace quorbel::testing
