// The output named by any path that leads to the input file itself is
// refused before it is opened, so that the model is never truncated; and a
// path that leads to a directory is no input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "m3builder/m3_builder.h"
#include "tool_runner.h"

namespace quorbel::testing {
namespace {

namespace fs = std::filesystem;

class SameFile : public ::testing::Test {
 protected:
  void SetUp() override {
    builder::M3Builder builder;
    builder.AddText("keep me");
    const builder::Bytes bytes = builder.Build();
    model = std::string(bytes.begin(), bytes.end());
    WriteFile(dir / "model.m3", model);
  }

  // Runs `command` in the scratch directory ("$1" is the tool) and checks
  // that the tool refused `output` as the input file and left the model as
  // it was.
  void ExpectRefused(const std::string& command, const std::string& output) {
    const ToolRun run = RunShell(command, dir);
    EXPECT_EQ(run.status, kOpen) << command;
    EXPECT_EQ(run.err,
              "Error: Output file '" + output + "' is the input file; it was left untouched.\n")
        << command;
    EXPECT_TRUE(ReadFile(dir / "model.m3") == model) << command << ": the model was changed";
  }

  ScratchDir scratch;
  const fs::path dir = scratch.path();
  std::string model;
};

TEST_F(SameFile, EverySpellingOfTheInputIsRefusedAsOutput) {
  fs::create_symlink(dir / "model.m3", dir / "symlink.m3");
  fs::create_hard_link(dir / "model.m3", dir / "hardlink.m3");
  fs::create_directory(dir / "sub");
  fs::create_directory_symlink(dir, dir / "linked");
  const std::string absolute = (dir / "model.m3").string();
  // Input and output, each as the command line gives it.
  struct Case {
    std::string input;
    std::string output;
  };
  for (const Case& c : std::vector<Case>{
           {"model.m3", "model.m3"},
           {"model.m3", absolute},
           {"model.m3", "./model.m3"},
           {"model.m3", ".//model.m3"},
           {absolute, dir.string() + "//model.m3"},
           {absolute, dir.string() + "/./model.m3"},
           {"model.m3", "sub/../model.m3"},
           {"model.m3", "symlink.m3"},
           {"symlink.m3", "model.m3"},
           {"model.m3", "hardlink.m3"},
           {"hardlink.m3", absolute},
           {"model.m3", "linked/model.m3"},
           {"linked/linked/model.m3", "model.m3"},
       }) {
    ExpectRefused("\"$1\" '" + c.input + "' '" + c.output + "'", c.output);
  }
}

TEST_F(SameFile, AnOpenDescriptorOfTheInputIsRefusedAsOutput) {
  // The descriptor is inherited by the tool, whose /proc/self/fd/N is then
  // the model.
  const int descriptor = open((dir / "model.m3").c_str(), O_RDONLY);
  ASSERT_GE(descriptor, 0);
  const std::string fd = "/proc/self/fd/" + std::to_string(descriptor);
  const bool procFd = fs::exists(fd);
  if (procFd) {
    ExpectRefused("\"$1\" model.m3 " + fd, fd);
    ExpectRefused("\"$1\" " + fd + " model.m3", "model.m3");
  }
  close(descriptor);
  ExpectRefused("\"$1\" model.m3 /dev/stdin < model.m3", "/dev/stdin");
  if (!procFd) GTEST_SKIP() << "no /proc/self/fd here";
}

TEST_F(SameFile, TheInputThroughABindMountIsRefusedAsOutput) {
  // A private mount namespace keeps the bind from the rest of the machine
  // and ends with the shell.
  fs::create_directory(dir / "mnt");
  const std::string bind = "unshare --mount --propagation private sh -c ";
  if (RunShell(bind + "'mount --bind . mnt' 2>/dev/null", dir).status != 0) {
    GTEST_SKIP() << "no private mount namespace with a bind mount can be made here";
  }
  ExpectRefused(bind + "'mount --bind . mnt && exec \"$0\" model.m3 mnt/model.m3' \"$1\"",
                "mnt/model.m3");
  ExpectRefused(bind + "'mount --bind . mnt && exec \"$0\" mnt/model.m3 \"$PWD/model.m3\"' \"$1\"",
                (dir / "model.m3").string());
}

TEST_F(SameFile, SymbolicLinkToADirectoryCannotBeOpened) {
  fs::create_directory(dir / "folder");
  fs::create_directory_symlink(dir / "folder", dir / "folder-link");
  for (const std::string input : {"folder-link", "folder-link/", "linked-twice"}) {
    if (input == "linked-twice") fs::create_symlink(dir / "folder-link", dir / "linked-twice");
    const ToolRun run = RunShell("\"$1\" '" + input + "' out.html", dir);
    EXPECT_EQ(run.status, kOpen) << input;
    EXPECT_EQ(run.err, "Error: Could not open file '" + input + "'.\n") << input;
    EXPECT_FALSE(fs::exists(dir / "out.html")) << input;
  }
}

}  // namespace
}  // namespace quorbel::testing
