// Input that cannot be read at any offset, as a user gives it: a pipe, a
// FIFO, process substitution. The tool copies it to a temporary file first,
// so its report is the report of the same bytes in a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "benchmodel/bench_model.h"
#include "reference_report.h"
#include "tool_runner.h"

namespace quorbel::testing {
namespace {

namespace fs = std::filesystem;

class PipedInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // Larger than the copy's chunk, so that the copy takes several.
    const builder::Bytes bytes =
        benchmodel::GenerateModel(benchmodel::ModelKind::kMixed, 3 << 20, 5);
    WriteFile(scratch / "model.m3", bytes);
    fs::create_directory(scratch / "tmp");
  }
  // The run of `script` in the scratch directory, with "$1" the tool and the
  // temporary files in tmp/.
  ToolRun Run(const std::string& script, bool unprivileged = false) {
    return RunShell("export TMPDIR=\"$PWD/tmp\" && " + script, scratch.path(), unprivileged);
  }
  ToolRun RunOnFile(const std::string& name) {
    return RunTool({(scratch / name).string(), (scratch / "file.html").string()}, scratch.path());
  }

  ScratchDir scratch;
};

TEST_F(PipedInput, ReportEqualsTheReportOfTheFile) {
  const ToolRun file = RunOnFile("model.m3");
  ASSERT_EQ(file.status, 0);
  ASSERT_EQ(file.err, "");
  const std::string report = ReadFile(scratch / "file.html");
  for (const std::string script : {
           "cat model.m3 | \"$1\" /dev/stdin out.html",
           "\"$1\" /dev/stdin out.html < model.m3",
           "mkfifo fifo && { cat model.m3 > fifo & } && \"$1\" fifo out.html",
           "\"$1\" <(cat model.m3) out.html",
       }) {
    const ToolRun run = Run(script);
    EXPECT_EQ(run.status, 0) << script;
    EXPECT_EQ(run.err, "") << script;
    EXPECT_TRUE(ReadFile(scratch / "out.html") == report) << script;
    EXPECT_TRUE(fs::is_empty(scratch / "tmp")) << script << ": the copy was left behind";
    fs::remove(scratch / "out.html");
  }
}

TEST_F(PipedInput, FileWhoseSizeReadsAsZeroIsReadToItsEnd) {
  const std::string bytes = ReadFile("/proc/version");
  if (bytes.empty()) GTEST_SKIP() << "no /proc/version here";
  ASSERT_EQ(fs::file_size("/proc/version"), 0u);
  WriteFile(scratch / "version.m3", bytes);
  const ToolRun file = RunOnFile("version.m3");
  const ToolRun run = Run("\"$1\" /proc/version out.html");
  EXPECT_EQ(run.status, file.status);
  EXPECT_EQ(run.err, file.err);
  EXPECT_EQ(ReadFile(scratch / "out.html"), ReadFile(scratch / "file.html"));
}

TEST_F(PipedInput, WriterThatFailsPartWayGivesTheReportOfWhatArrived) {
  // A pipe carries no word of its writer's failure: its end is just the end.
  constexpr int kArrived = 1500000;
  const std::string model = ReadFile(scratch / "model.m3");
  WriteFile(scratch / "cut.m3", model.substr(0, kArrived));
  const ToolRun file = RunOnFile("cut.m3");
  const ToolRun run = Run("{ head -c " + std::to_string(kArrived) +
                          " model.m3; exit 3; } | \"$1\" /dev/stdin out.html");
  EXPECT_EQ(run.status, file.status);
  EXPECT_EQ(run.err, file.err);
  EXPECT_TRUE(ReadFile(scratch / "out.html") == ReadFile(scratch / "file.html"));
}

// The line for a temporary copy of `path` that could not be made in `folder`.
std::string TemporaryCopyError(const std::string& path, const std::string& folder,
                               const std::string& cause) {
  return "Error: Could not make a temporary copy of '" + path + "' in '" + folder + "': " + cause +
         ".\n";
}

TEST_F(PipedInput, CopyThatCannotBeMadeLeavesTheOutputAlone) {
  const std::string here = scratch.path().string();
  WriteFile(scratch / "file", "");
  fs::create_directory(scratch / "readonly");
  fs::permissions(scratch / "readonly",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  struct Case {
    std::string script;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {"cat model.m3 | TMPDIR=\"$PWD/missing\" \"$1\" /dev/stdin out.html",
            TemporaryCopyError("/dev/stdin", here + "/missing", "No such file or directory")},
           {"cat model.m3 | TMPDIR=\"$PWD/file\" \"$1\" /dev/stdin out.html",
            TemporaryCopyError("/dev/stdin", here + "/file", "Not a directory")},
           {"cat model.m3 | TMPDIR=\"$PWD/readonly\" \"$1\" /dev/stdin out.html",
            TemporaryCopyError("/dev/stdin", here + "/readonly", "Permission denied")},
           // Room for 1 MiB of the copy only; for part of its second chunk,
           // which is its last; for part of a chunk smaller than the copy's
           // buffer, which fails only when the copy is flushed.
           {"cat model.m3 | (ulimit -f 1024 && trap '' XFSZ && exec \"$1\" /dev/stdin out.html)",
            TemporaryCopyError("/dev/stdin", here + "/tmp", "File too large")},
           {"head -c 2097152 model.m3 | (ulimit -f 1536 && trap '' XFSZ && exec \"$1\" /dev/stdin "
            "out.html)",
            TemporaryCopyError("/dev/stdin", here + "/tmp", "File too large")},
           {"head -c 3000 model.m3 | (ulimit -f 1 && trap '' XFSZ && exec \"$1\" /dev/stdin "
            "out.html)",
            TemporaryCopyError("/dev/stdin", here + "/tmp", "File too large")},
           // A file whose size reads as 0 is copied too.
           {"TMPDIR=\"$PWD/missing\" \"$1\" /proc/version out.html",
            TemporaryCopyError("/proc/version", here + "/missing", "No such file or directory")},
           // The input is at fault: reads at its start fail, as nothing is
           // mapped at address 0.
           {"\"$1\" /proc/self/mem out.html", "Error: Could not read file '/proc/self/mem'.\n"},
       }) {
    WriteFile(scratch / "out.html", "keep");
    const ToolRun run = Run(c.script, true);
    if (run.status == kCannotDropPrivileges) GTEST_SKIP() << "root cannot become nobody here";
    EXPECT_EQ(run.status, kOpen) << c.script;
    EXPECT_EQ(run.err, c.message) << c.script;
    EXPECT_EQ(ReadFile(scratch / "out.html"), "keep") << c.script;
    EXPECT_TRUE(fs::is_empty(scratch / "tmp")) << c.script;
  }
}

TEST_F(PipedInput, FullTemporaryFolderIsNamed) {
  // A folder of 64 KiB for the copy, mounted for one run alone over the
  // folder that TMPDIR names, or over /tmp when TMPDIR is unset or empty.
  // The tool runs as a copy in the scratch folder, the run's working folder,
  // which stays reachable under the mount even where it lies below /tmp.
  fs::copy_file(QUORBEL_BINARY, scratch / "tool");
  struct Case {
    std::string mountOn;
    std::string environment;
    std::string folder;
  };
  for (const Case& c : std::vector<Case>{
           {"tmp", "", scratch.path().string() + "/tmp"},
           {"/tmp", "unset TMPDIR && ", "/tmp"},
           {"/tmp", "export TMPDIR= && ", "/tmp"},
       }) {
    const std::string mount = "unshare -m bash -c 'mount -t tmpfs -o size=64k tmpfs " + c.mountOn +
                              " && " + c.environment;
    if (Run(mount + "true'").status != 0) GTEST_SKIP() << "no private mount namespace (needs root)";
    WriteFile(scratch / "out.html", "keep");
    const ToolRun run = Run(mount + "cat model.m3 | ./tool /dev/stdin out.html'");
    EXPECT_EQ(run.status, kOpen) << c.mountOn << ", " << c.environment;
    EXPECT_EQ(run.err, TemporaryCopyError("/dev/stdin", c.folder, "No space left on device"))
        << c.environment;
    EXPECT_EQ(ReadFile(scratch / "out.html"), "keep") << c.environment;
  }
}

TEST_F(PipedInput, EmptyFileNeedsNoTemporaryCopy) {
  WriteFile(scratch / "empty.m3", "");
  const ToolRun run = Run("TMPDIR=\"$PWD/missing\" \"$1\" empty.m3 out.html");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "Warning: The header takes 16 bytes; the file holds 0, the rest is shown as zeros.\n");
  EXPECT_TRUE(reference::SameText(ReadFile(scratch / "out.html"), reference::Report({})));
}

}  // namespace
}  // namespace quorbel::testing
