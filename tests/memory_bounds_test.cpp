// Memory of the tool as a user runs it: blocks that a tiny file declares
// huge are read in bounded pieces, never allocated whole.
#include <gtest/gtest.h>

#include <filesystem>

#include "m3builder/m3_builder.h"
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

TEST(MemoryBounds, HugeBlocksInATinyFileTakeLittleMemory) {
  const ScratchDir scratch;
  const fs::path& dir = scratch.path();
  M3Builder model;
  model.AddEntry(TableEntry{TagNamed("VEC4"), 0, 256 * kMiB / 16, 0});
  model.AddEntry(TableEntry{TagNamed("U8__"), 0, 256 * kMiB, 0});
  const builder::Bytes bytes = model.Build();
  ASSERT_LT(bytes.size(), 100u);
  WriteFile(dir / "huge.m3", std::string(bytes.begin(), bytes.end()));

  const ToolRun run = RunTool({(dir / "huge.m3").string(), "/dev/null"}, dir);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_LT(run.peakResidentKiB, kPeakResidentLimitKiB);
}

}  // namespace
}  // namespace quorbel::testing
