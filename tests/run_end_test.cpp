// How a run that cannot finish its report ends, as a user sees it: a disk
// that fills up part-way through a write, a close that fails, a read of the
// model that fails, and the order of the warnings and the stop error on the
// error stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "m3builder/m3_builder.h"
#include "reference_report.h"
#include "report_harness.h"
#include "tool_runner.h"

namespace quorbel::testing {
namespace {

using builder::M3Builder;
using builder::TagNamed;

// A model whose report takes about `words` × 11 bytes.
builder::Bytes ModelOfWords(std::uint32_t words) {
  builder::ByteWriter block;
  for (std::uint32_t i = 0; i != words; ++i) block.U32(4000000000u + i);
  M3Builder model;
  model.AddBlock("U32_", words, block.Take());
  return model.Build();
}

TEST(RunEnd, WriteThatStoresPartOfAPieceFailsTheRun) {
  // The file size limit lets a write store its first bytes and refuses the
  // rest, as a disk that fills up does; with SIGXFSZ ignored the write
  // returns short, then fails.
  struct Case {
    std::string what;
    builder::Bytes model;
    int limitKiB;
  };
  for (const Case& c : std::vector<Case>{
           {"the last piece of a short report", ModelOfWords(1000), 2},
           {"a piece in the middle of a long report", ModelOfWords(300000), 1024 + 3},
       }) {
    const ScratchDir scratch;
    WriteFile(scratch / "model.m3", c.model);
    const std::string expected = reference::Report(c.model);
    const std::size_t limit = std::size_t(c.limitKiB) * 1024;
    ASSERT_GT(expected.size(), limit) << c.what;
    const ToolRun run = RunShell(
        "trap '' XFSZ && ulimit -f " + std::to_string(c.limitKiB) + " && \"$1\" model.m3 out.html",
        scratch.path());
    EXPECT_EQ(run.status, kIncomplete) << c.what;
    EXPECT_EQ(run.err, "Error: Could not write file 'out.html'.\n") << c.what;
    EXPECT_TRUE(ReadFile(scratch / "out.html") == expected.substr(0, limit))
        << c.what << ": not the first " << limit << " bytes of the report";
  }
}

TEST(RunEnd, CloseThatFailsAfterEveryWriteFailsTheRun) {
  const builder::Bytes model = ModelOfWords(1000);
  const ScratchDir scratch;
  WriteFile(scratch / "model.m3", model);
  const std::string output = "out.fails-on-close.html";
  // The sanitizers' runtime, where the tool has it, is then not the first
  // library loaded.
  const ToolRun run = RunShell(
      "LD_PRELOAD='" + std::string(QUORBEL_CLOSE_FAILS_SHIM) +
          "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" \"$1\" "
          "model.m3 " +
          output,
      scratch.path());
  if (!std::filesystem::exists(scratch / (output + ".failed"))) {
    GTEST_SKIP() << "the tool does not take a preloaded library (linked statically?): " << run.err;
  }
  EXPECT_EQ(run.status, kIncomplete);
  EXPECT_EQ(run.err, "Error: Could not write file '" + output + "'.\n");
  EXPECT_TRUE(ReadFile(scratch / output) == reference::Report(model));
}

TEST(RunEnd, ReadThatFailsPartWayFailsTheRun) {
  M3Builder model;
  model.AddText("abc");
  const std::uint32_t failing =
      model.AddBlock("U32_", 3, builder::ByteWriter().U32(1).U32(2).U32(3).Take());
  const builder::Bytes bytes = model.Build();
  const ScratchDir scratch;
  const std::string input = "model.fails-on-read.m3";
  WriteFile(scratch / input, bytes);
  const ToolRun run =
      RunShell("QUORBEL_FAILING_READ=" + std::to_string(model.OffsetOf(failing)) + " LD_PRELOAD='" +
                   std::string(QUORBEL_READ_FAILS_SHIM) +
                   "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" "
                   "\"$1\" " +
                   input + " out.html",
               scratch.path());
  if (!std::filesystem::exists(scratch / (input + ".failed"))) {
    GTEST_SKIP() << "the tool does not take a preloaded library (linked statically?): " << run.err;
  }
  EXPECT_EQ(run.status, kIncomplete);
  EXPECT_EQ(run.err, "Error: Could not read file '" + input + "'.\n");
  // The report up to the heading of the block whose read failed, and no
  // further than its opening.
  const std::string whole = reference::Report(bytes);
  const std::string heading = Heading(model.OffsetOf(failing), "U32_", 3);
  const std::string report = ReadFile(scratch / "out.html");
  EXPECT_TRUE(report.size() < whole.size() && whole.compare(0, report.size(), report) == 0)
      << "not a part of the report from its start: " << report;
  EXPECT_NE(report.find(heading), std::string::npos) << report;
}

TEST(RunEnd, WarningsAndTheirSummaryComeBeforeTheStopError) {
  // Thirteen blocks that run past the end of the file, then one too large
  // for the size rule.
  M3Builder model;
  for (std::uint32_t i = 0; i != 13; ++i) {
    model.AddEntry(TableEntry{TagNamed("U16_"), 0x100000 + i, 8, 0});
  }
  model.AddEntry(TableEntry{TagNamed("VEC3"), 0x40, 0x20000000, 0});
  const builder::Bytes bytes = model.Build();
  const ScratchDir scratch;
  WriteFile(scratch / "model.m3", bytes);
  const ToolRun run = RunShell("\"$1\" model.m3 out.html", scratch.path());
  std::string expected;
  for (std::uint32_t i = 0; i != 10; ++i) {
    expected += "Warning: Block 'U16_' at offset 0x" + Hex(0x100000 + i) +
                " claims 16 bytes; the file holds 0 from there, the rest is shown as zeros.\n";
  }
  expected += "Warning: 3 more blocks run past the end of the file.\n";
  expected +=
      "Error: Block 'VEC3' at offset 0x40 claims 536870912 elements of 12 bytes, 4294967295 bytes "
      "or more; the report stops there.\n";
  EXPECT_EQ(run.status, kIncomplete);
  EXPECT_EQ(run.err, expected);
}

}  // namespace
}  // namespace quorbel::testing
