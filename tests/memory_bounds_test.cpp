// Memory of the tool as a user runs it: blocks that a tiny file declares
// huge are read in bounded pieces, never allocated whole.
#include <gtest/gtest.h>

#include <filesystem>

#include "m3builder/m3_builder.h"
#include "reference_report.h"
#include "tool_runner.h"

namespace quorbel::testing {
namespace {

namespace fs = std::filesystem;
using builder::M3Builder;
using builder::TagNamed;

constexpr std::uint32_t kMiB = 1u << 20;
// The same limit holds under AddressSanitizer: its shadow memory and caches
// stay well inside it.
constexpr long kPeakResidentLimitKiB = 64 * 1024;
// The tool's own memory with one chunk of records read.
constexpr long kRecordBlockResidentLimitKiB = 32 * 1024;

TEST(MemoryBounds, HugeBlocksInATinyFileTakeLittleMemory) {
  const ScratchDir scratch;
  const fs::path& dir = scratch.path();
  M3Builder model;
  model.AddEntry(TableEntry{TagNamed("VEC4"), 0, 256 * kMiB / 16, 0});
  model.AddEntry(TableEntry{TagNamed("U8__"), 0, 256 * kMiB, 0});
  const builder::Bytes bytes = model.Build();
  ASSERT_LT(bytes.size(), 100u);
  WriteFile(dir / "huge.m3", bytes);

  const ToolRun run = RunTool({(dir / "huge.m3").string(), "/dev/null"}, dir);
  EXPECT_EQ(run.status, 0);
  const auto warning = [&](const std::string& tag) {
    return "Warning: Block '" + tag + "' at offset 0x0 claims 268435456 bytes; the file holds " +
           std::to_string(bytes.size()) + " from there, the rest is shown as zeros.\n";
  };
  EXPECT_EQ(run.err, warning("VEC4") + warning("U8__"));
  EXPECT_LT(run.peakResidentKiB, kPeakResidentLimitKiB);
}

TEST(MemoryBounds, BlocksOfLargeRecordsInATinyFileTakeLittleMemory) {
  // Each record type in a block of as many records as the size rule lets
  // through, so that a chunk counted in records rather than bytes would
  // take hundreds of MiB. The report goes to a full disk, which ends the
  // run after its first piece.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const ScratchDir scratch;
  for (const std::string_view tag : reference::RecordArrayTags()) {
    const std::uint32_t size = reference::RecordLayout(tag)->size;
    M3Builder model;
    model.AddEntry(TableEntry{TagNamed(tag), 0, 0xFFFFFFFEu / size, 0});
    const builder::Bytes bytes = model.Build();
    WriteFile(scratch / "huge.m3", bytes);
    const ToolRun run = RunTool({(scratch / "huge.m3").string(), "/dev/full"}, scratch.path());
    EXPECT_EQ(run.status, 253) << tag;
    EXPECT_LT(run.peakResidentKiB, kRecordBlockResidentLimitKiB) << tag;
  }
}

}  // namespace
}  // namespace quorbel::testing
