// Blocks that lie across the 4 GiB offset of a sparse file are read from
// their own place: a position held in 32 bits anywhere on the way from the
// table to the read would wrap around to the start of the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "m3builder/m3_builder.h"
#include "reference_report.h"
#include "report_harness.h"
#include "tool_runner.h"

namespace quorbel::testing {
namespace {

using builder::Bytes;
using builder::TagNamed;

// A span of bytes at its offset in the file.
struct Span {
  std::uint64_t offset;
  Bytes bytes;
};

// Writes the spans into a new file at `path`, leaving holes between them;
// false if the file system cannot hold such a file.
bool WriteSparse(const std::string& path, const std::vector<Span>& spans) {
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (file < 0) return false;
  bool written = true;
  for (const Span& span : spans) {
    written = written && pwrite(file, span.bytes.data(), span.bytes.size(), off_t(span.offset)) ==
                             ssize_t(span.bytes.size());
  }
  close(file);
  return written;
}

// The report of the model at `path` as the tool writes it, which must end
// in `tail`.
void ExpectReportEndsIn(const ScratchDir& scratch, const std::string& path,
                        const std::string& tail) {
  const ToolRun run = RunTool({path, (scratch / "out.html").string()}, scratch.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const std::string report = ReadFile(scratch / "out.html");
  ASSERT_GE(report.size(), tail.size());
  EXPECT_TRUE(report.compare(report.size() - tail.size(), tail.size(), tail) == 0)
      << "the report does not show the bytes stored at their offsets";
}

// 512 KiB below 4 GiB: of the chunks in which a block of more than 512 KiB
// is read, the first crosses the offset, the next lie wholly beyond it.
constexpr std::uint32_t kBelowFourGiB = 0xFFF80000u;

// The word stored at file offset `at`: its place in words, with a top bit
// that tells the two sides of 4 GiB apart.
std::uint32_t WordAt(std::uint64_t at) {
  return std::uint32_t(at / 4) ^ (at >> 32 ? 0x80000000u : 0u);
}

TEST(LargeOffset, BlockAcrossFourGiBIsReadFromItsPlace) {
  const ScratchDir scratch;
  constexpr std::uint32_t kWords = 0x60000;  // 1.5 MiB
  builder::M3Builder model;
  model.AddEntry(TableEntry{TagNamed("U32_"), kBelowFourGiB, kWords, 0});
  builder::ByteWriter block;
  for (std::uint32_t i = 0; i != kWords; ++i)
    block.U32(WordAt(kBelowFourGiB + 4 * std::uint64_t(i)));
  const std::string path = (scratch / "model.m3").string();
  if (!WriteSparse(path, {{0, model.Build()}, {kBelowFourGiB, block.Take()}})) {
    GTEST_SKIP() << "no sparse file of 4 GiB can be written here";
  }
  std::string tail = Heading(kBelowFourGiB, "U32_", kWords) + "<span>{";
  for (std::uint32_t i = 0; i != kWords; ++i) {
    tail += std::to_string(WordAt(kBelowFourGiB + 4 * std::uint64_t(i))) + ", ";
  }
  ExpectReportEndsIn(scratch, path, tail + "}</span></br></div>\n</div>\n");
}

TEST(LargeOffset, TableAcrossFourGiBIsReadFromItsPlace) {
  // Every entry names one byte near the start of the file, so that each
  // section reads there and the next chunk of the table is sought beyond
  // 4 GiB.
  const ScratchDir scratch;
  constexpr std::uint32_t kEntries = 0x18000;  // 1.5 MiB
  const Bytes head = builder::ByteWriter()
                         .TagName("MD33")
                         .U32(kBelowFourGiB)
                         .U32(kEntries)
                         .U32(0)
                         .U32(0)
                         .Text("ABCDEFGHIJKLMNOP")
                         .Take();
  builder::ByteWriter table;
  const auto offsetOf = [](std::uint32_t i) { return 20 + i % 16; };
  for (std::uint32_t i = 0; i != kEntries; ++i) {
    table.Add(TableEntry{TagNamed("U8__"), offsetOf(i), 1, i});
  }
  const std::string path = (scratch / "model.m3").string();
  if (!WriteSparse(path, {{0, head}, {kBelowFourGiB, table.Take()}})) {
    GTEST_SKIP() << "no sparse file of 4 GiB can be written here";
  }
  std::string rows;
  std::string sections;
  for (std::uint32_t i = 0; i != kEntries; ++i) {
    const std::string n = std::to_string(i);
    const std::string offset = Hex(offsetOf(i));
    rows += "<div><a name='i_" + n + "'></a><b>#" + n + "</b> U8__-" + n + " [1] <a href='#a_" +
            offset + "'> 0x" + offset + "</a></div>\n";
    sections += Heading(offsetOf(i), "U8__", 1) + "<span>{" + char('A' + i % 16) +
                ", }</span></br></div>\n";
  }
  ExpectReportEndsIn(scratch, path,
                     Heading(kBelowFourGiB, "MD33", kEntries) + rows + sections + "</div>\n");
}

TEST(LargeOffset, FileOfFourGiBIsReadInPlace) {
  // Its size held in 32 bits would read as 0, and the file would then be
  // copied, here into a folder that does not exist.
  const ScratchDir scratch;
  builder::M3Builder model;
  model.AddText("four");
  const Bytes bytes = model.Build();
  if (!WriteSparse((scratch / "model.m3").string(),
                   {{0, bytes}, {(std::uint64_t(1) << 32) - 1, {0}}})) {
    GTEST_SKIP() << "no sparse file of 4 GiB can be written here";
  }
  const ToolRun run = RunShell("TMPDIR=\"$PWD/missing\" \"$1\" model.m3 out.html", scratch.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(ReadFile(scratch / "out.html") == reference::Report(bytes));
}

}  // namespace
}  // namespace quorbel::testing
