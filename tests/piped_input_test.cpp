// Input that cannot be read at any offset, as a user gives it: a pipe, a
// FIFO, process substitution. The tool copies it to a temporary file first,
// so its report is the report of the same bytes in a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "benchmodel/bench_model.h"
#include "tool_runner.h"

namespace quorbel::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kOpen = 254;  // -2

class PipedInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // Larger than the copy's chunk, so that the copy takes several.
    const builder::Bytes bytes =
        benchmodel::GenerateModel(benchmodel::ModelKind::kMixed, 3 << 20, 5);
    WriteFile(scratch / "model.m3", std::string(bytes.begin(), bytes.end()));
    fs::create_directory(scratch / "tmp");
  }
  // The run of `script` in the scratch directory, with "$1" the tool and the
  // temporary files in tmp/.
  ToolRun Run(const std::string& script) {
    return RunShell("export TMPDIR=\"$PWD/tmp\" && " + script, scratch.path());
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

TEST_F(PipedInput, CopyThatCannotBeMadeLeavesTheOutputAlone) {
  struct Case {
    std::string script;
    std::string path;
  };
  for (const Case& c : std::vector<Case>{
           {"cat model.m3 | TMPDIR=\"$PWD/missing\" \"$1\" /dev/stdin out.html", "/dev/stdin"},
           // Room for 1 MiB of the copy only, as on a full temporary disk.
           {"cat model.m3 | (ulimit -f 1024 && trap '' XFSZ && exec \"$1\" /dev/stdin out.html)",
            "/dev/stdin"},
           // Reads at its start fail: nothing is mapped at address 0.
           {"\"$1\" /proc/self/mem out.html", "/proc/self/mem"},
       }) {
    WriteFile(scratch / "out.html", "keep");
    const ToolRun run = Run(c.script);
    EXPECT_EQ(run.status, kOpen) << c.script;
    EXPECT_EQ(run.err, "Error: Could not read file '" + c.path + "'.\n") << c.script;
    EXPECT_EQ(ReadFile(scratch / "out.html"), "keep") << c.script;
    EXPECT_TRUE(fs::is_empty(scratch / "tmp")) << c.script;
  }
}

}  // namespace
}  // namespace quorbel::testing
