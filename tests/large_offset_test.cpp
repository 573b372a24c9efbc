// A block that lies across the 4 GiB offset of a sparse file, and beyond it,
// is read from its own place: a position held in 32 bits anywhere on the way
// from the table entry to the read would wrap around to the start of the
// file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "m3builder/m3_builder.h"
#include "report_harness.h"
#include "tool_runner.h"

namespace quorbel::testing {
namespace {

using builder::TagNamed;

// The word stored at file offset `at`: its place in words, with a top bit
// that tells the two sides of 4 GiB apart.
std::uint32_t WordAt(std::uint64_t at) {
  return std::uint32_t(at / 4) ^ (at >> 32 ? 0x80000000u : 0u);
}

TEST(LargeOffset, BlockAcrossFourGiBIsReadFromItsPlace) {
  const ScratchDir scratch;
  // 1.5 MiB of words from 512 KiB below 4 GiB: the first chunk read crosses
  // the offset, the second lies wholly beyond it.
  constexpr std::uint32_t kOffset = 0xFFF80000u;
  constexpr std::uint32_t kWords = 0x60000;
  builder::M3Builder model;
  model.AddEntry(TableEntry{TagNamed("U32_"), kOffset, kWords, 0});
  const builder::Bytes head = model.Build();
  // The head's own bytes also sit where a wrapped position would read.
  builder::ByteWriter block;
  for (std::uint32_t i = 0; i != kWords; ++i) block.U32(WordAt(kOffset + 4 * std::uint64_t(i)));
  const builder::Bytes words = block.Take();

  const std::string path = (scratch / "model.m3").string();
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(file, 0);
  const bool written =
      pwrite(file, head.data(), head.size(), 0) == ssize_t(head.size()) &&
      pwrite(file, words.data(), words.size(), off_t(kOffset)) == ssize_t(words.size());
  close(file);
  if (!written) GTEST_SKIP() << "no sparse file of 4 GiB can be written here";

  const ToolRun run = RunTool({path, (scratch / "out.html").string()}, scratch.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  std::string body = Heading(kOffset, "U32_", kWords) + "<span>{";
  for (std::uint32_t i = 0; i != kWords; ++i) {
    body += std::to_string(WordAt(kOffset + 4 * std::uint64_t(i))) + ", ";
  }
  body += "}</span></br></div>\n</div>\n";
  const std::string report = ReadFile(scratch / "out.html");
  ASSERT_GE(report.size(), body.size());
  EXPECT_TRUE(report.compare(report.size() - body.size(), body.size(), body) == 0)
      << "the block's section differs from the words stored at its offset";
}

}  // namespace
}  // namespace quorbel::testing
