// The command line as a user meets it: arguments, open errors, statuses,
// and the protections around the two files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "reference_report.h"
#include "report_harness.h"
#include "tool_runner.h"

namespace quorbel::testing {
namespace {

namespace fs = std::filesystem;

// Gives each test a scratch directory with a small model in it. The expected report is rendered
// from the same bytes by the reference renderer, not kept as a stored text.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    model = (dir / "model.m3").string();
    builder::M3Builder builder;
    builder.SetRootModel(Reference{1, 0});
    const builder::Bytes bytes = builder.Build();
    WriteFile(model, bytes);
    expected = reference::Report(bytes);
  }
  ToolRun Run(const std::vector<std::string>& arguments) { return RunTool(arguments, dir); }

  // Must stay above dir: members are initialised in declaration order, and dir takes its value
  // from scratch.path().
  ScratchDir scratch;
  const fs::path dir = scratch.path();
  std::string model;
  std::string expected;
};

// Two arguments are right, so the cases pass none, one, three and four; a wrong count must not
// create the output.
TEST_F(CommandLine, WrongArgumentCountPrintsUsage) {
  const std::string out = (dir / "out.html").string();
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {}, {model}, {model, out, "extra"}, {model, out, "a", "b"}}) {
    const ToolRun run = Run(arguments);
    EXPECT_EQ(run.status, kUsage);
    EXPECT_EQ(run.err, "Usage:\n\tQuorbel FileM3 FileHTML\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST_F(CommandLine, ConvertsAndTruncatesAnExistingReport) {
  const std::string out = (dir / "out.html").string();
  // A report shorter than these 5000 bytes would keep a tail of x if the file were not truncated.
  WriteFile(out, std::string(5000, 'x'));
  const ToolRun run = Run({model, out});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadFile(out), expected);
  EXPECT_EQ(expected.find('\r'), std::string::npos);
}

TEST_F(CommandLine, MissingInputLeavesTheOutputAlone) {
  const std::string out = (dir / "out.html").string();
  WriteFile(out, "keep");
  // The path has spaces and a parent step, and the message must repeat it as given, not
  // normalised.
  const std::string missing = "./no such dir/../missing model.m3";
  const ToolRun run = Run({missing, out});
  EXPECT_EQ(run.status, kOpen);
  EXPECT_EQ(run.err, "Error: Could not open file '" + missing + "'.\n");
  EXPECT_EQ(ReadFile(out), "keep");
}

// On Linux a directory can be opened for reading and fails only once it is read; the tool must
// still call this an open error and create no output.
TEST_F(CommandLine, DirectoryAsInputCannotBeOpened) {
  const std::string out = (dir / "out.html").string();
  const ToolRun run = Run({dir.string(), out});
  EXPECT_EQ(run.status, kOpen);
  EXPECT_EQ(run.err, "Error: Could not open file '" + dir.string() + "'.\n");
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(CommandLine, UnreadableInputCannotBeOpened) {
  fs::permissions(model, fs::perms::none);
  const std::string out = (dir / "out.html").string();
  // Root reads files whatever their permission bits, so this run gives up its privileges first;
  // where that cannot be done, the test is skipped.
  const ToolRun run = RunToolUnprivileged({model, out}, dir);
  if (run.status == kCannotDropPrivileges) GTEST_SKIP() << "root cannot become nobody here";
  EXPECT_EQ(run.status, kOpen);
  EXPECT_EQ(run.err, "Error: Could not open file '" + model + "'.\n");
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(CommandLine, OutputInMissingDirectoryCannotBeOpened) {
  const std::string out = (dir / "missing" / "out.html").string();
  const std::string before = ReadFile(model);
  const ToolRun run = Run({model, out});
  EXPECT_EQ(run.status, kOpen);
  EXPECT_EQ(run.err, "Error: Could not open file '" + out + "'.\n");
  EXPECT_EQ(ReadFile(model), before);
}

// Opening /dev/full succeeds but writes to it fail with ENOSPC, so the status is that of an
// incomplete report, not of a failed open.
TEST_F(CommandLine, FullDiskIsAnError) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const ToolRun run = Run({model, "/dev/full"});
  EXPECT_EQ(run.status, kIncomplete);
  EXPECT_EQ(run.err, "Error: Could not write file '/dev/full'.\n");
}

TEST_F(CommandLine, OversizedBlockKeepsTheReportUpToItsHeading) {
  struct Case {
    std::string_view tag;
    std::uint32_t count;
    std::string claim;
  };
  // Both cases sit at the limit of 4294967295 bytes. 0x04000000 elements of 64 bytes make
  // 4294967296, which would wrap to 0 in 32 bits; 0xFFFFFFFF elements of 1 byte make exactly
  // 4294967295, which is refused too.
  for (const Case& c : {Case{"IREF", 0x04000000, "67108864 elements of 64 bytes"},
                        Case{"U8__", 0xFFFFFFFF, "4294967295 elements of 1 byte"}}) {
    builder::M3Builder builder;
    builder.AddEntry(TableEntry{builder::TagNamed(c.tag), 0x30, c.count, 0});
    // A small block listed after the oversized one, of which the report must show nothing.
    builder.AddEntry(TableEntry{builder::TagNamed("U8__"), 0, 4, 0});
    const builder::Bytes bytes = builder.Build();
    WriteFile(model, bytes);
    const std::string out = (dir / "out.html").string();
    const ToolRun run = Run({model, out});
    EXPECT_EQ(run.status, kIncomplete);
    EXPECT_EQ(run.err, "Error: Block '" + std::string(c.tag) + "' at offset 0x30 claims " +
                           c.claim + ", 4294967295 bytes or more; the report stops there.\n");
    const std::string report = ReadFile(out);
    const std::string heading = Heading(0x30, c.tag, c.count);
    // With a shorter report the subtraction below would wrap and substr would throw.
    ASSERT_GE(report.size(), heading.size());
    EXPECT_EQ(report.substr(report.size() - heading.size()), heading);
  }
}

TEST_F(CommandLine, OversizedTableLeavesAnEmptyReport) {
  // The header puts the table at offset 20, the 0x14 of the message, and claims 0x10000000
  // entries; at 16 bytes each that is 4294967296 bytes, just over the limit.
  const builder::Bytes bytes =
      builder::ByteWriter().TagName("MD33").U32(20).U32(0x10000000).U32(0).U32(0).Take();
  WriteFile(model, bytes);
  const std::string out = (dir / "out.html").string();
  const ToolRun run = Run({model, out});
  EXPECT_EQ(run.status, kIncomplete);
  EXPECT_EQ(run.err,
            "Error: The reference table at offset 0x14 claims 268435456 entries of 16 bytes, "
            "4294967295 bytes or more; the report is empty.\n");
  EXPECT_TRUE(reference::SameText(ReadFile(out), ""));
}

// The README of the release archives gives each status the meaning that
// the tool's runs show it has: in its table, as "STATUS (STATUS - 256)",
// and where its prose names one.
TEST_F(CommandLine, ArchivesReadmeGivesEachStatusItsMeaning) {
  const std::string out = (dir / "out.html").string();
  const int usage = Run({}).status;
  const int open = Run({(dir / "missing.m3").string(), out}).status;
  builder::M3Builder oversized;
  oversized.AddEntry(TableEntry{builder::TagNamed("U8__"), 0, 0xFFFFFFFFu, 0});
  WriteFile(model, oversized.Build());
  const int incomplete = Run({model, out}).status;

  const std::string readme =
      ReadFile(fs::path(QUORBEL_SOURCE_DIR) / "tools" / "dist" / "README.md.in");
  // The status table's rows: "| N (N-256) | meaning |".
  std::map<int, std::string> meanings;
  std::istringstream lines(readme);
  for (std::string line; std::getline(lines, line);) {
    int status = 0;
    int negative = 0;
    char meaning[256] = {};
    // Only a line that yields all three values is a status row, so headings and prose are passed
    // over. The width 255 leaves room for the closing NUL in meaning.
    if (std::sscanf(line.c_str(), "| %d (%d) | %255[^|]|", &status, &negative, meaning) != 3)
      continue;
    EXPECT_EQ(negative, status - 256) << line;
    meanings[status] = meaning;
  }
  EXPECT_NE(meanings[usage].find("not two arguments"), std::string::npos) << usage;
  EXPECT_NE(meanings[open].find("cannot be opened"), std::string::npos) << open;
  EXPECT_NE(meanings[incomplete].find("incomplete"), std::string::npos) << incomplete;

  // The sentences that name a status: the number after `lead` and before
  // the sentence's end.
  std::string text = readme;
  // The README may wrap a sentence anywhere, so line feeds become spaces before phrases are looked
  // up.
  std::replace(text.begin(), text.end(), '\n', ' ');
  // Looks for the lead from the start of the phrase and reads the number behind it. The result is
  // -1 if phrase or lead is missing, or if the lead lies past the next full stop and so belongs to
  // a later sentence.
  const auto statusIn = [&](const std::string& sentence, const std::string& lead) {
    const std::size_t begin = text.find(sentence);
    const std::size_t end = text.find('.', begin);
    const std::size_t at = text.find(lead, begin);
    if (begin == std::string::npos || at == std::string::npos || at > end) return -1;
    return std::atoi(text.c_str() + at + lead.size());
  };
  EXPECT_EQ(statusIn("or more stops the report", "with status "), incomplete);
  EXPECT_EQ(statusIn("If the copy cannot be made", "status is "), open);
}

}  // namespace
}  // namespace quorbel::testing
