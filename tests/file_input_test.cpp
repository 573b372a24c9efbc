// The M3 file read from disk: reads at, across and past the end of a real
// file, and the tool's reports of files whose last block runs to the last
// byte, or past it.
#include "app/file_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "reference_report.h"
#include "report_harness.h"
#include "tool_runner.h"

namespace quorbel::testing {
namespace {

using builder::Bytes;
using builder::ByteWriter;
using builder::TagNamed;

// `size` bytes of the file from `offset`, zeros past its end.
Bytes Expected(const Bytes& file, std::uint64_t offset, std::size_t size) {
  Bytes bytes(size, 0);
  for (std::size_t i = 0; i != size && offset + i < file.size(); ++i) bytes[i] = file[offset + i];
  return bytes;
}

TEST(FileInput, ReadsAtAcrossAndPastTheEndOfTheFile) {
  const ScratchDir scratch;
  Bytes file(1001);
  for (std::size_t i = 0; i != file.size(); ++i) file[i] = std::uint8_t(i * 7 + 3);
  file.back() = 0xEE;
  WriteFile(scratch / "model.m3", file);
  std::FILE* stream = std::fopen((scratch / "model.m3").c_str(), "rb");
  ASSERT_NE(stream, nullptr);
  {
    FileInput input(stream);
    // Each read in turn: where it starts (or -1 to go on from the last
    // one), and how many bytes it asks for. The last starts at the very
    // count of the one before, which the file is not positioned at.
    struct Step {
      std::int64_t offset;
      std::size_t size;
    };
    std::uint64_t position = 0;
    for (const Step& step :
         {Step{-1, 16}, Step{-1, 16}, Step{1000, 1}, Step{999, 2}, Step{998, 8}, Step{1001, 4},
          Step{5000, 8}, Step{10, 5}, Step{-1, 5}, Step{0, 2000}, Step{500, 501}, Step{-1, 1},
          Step{996, 5}, Step{300, 40}, Step{40, 8}}) {
      if (step.offset >= 0) {
        position = std::uint64_t(step.offset);
        input.Seek(position);
      }
      Bytes read(step.size, 0x55);
      input.Read(read.data(), read.size());
      EXPECT_EQ(read, Expected(file, position, step.size)) << position << " + " << step.size;
      position += step.size;
    }
  }
  std::fclose(stream);
}

// The shortest files: each byte that the file holds, its last one
// included, then zeros.
TEST(FileInput, ShortestFilesReadToTheirLastByte) {
  const ScratchDir scratch;
  for (const Bytes& file : {Bytes{}, Bytes{0xA1}, Bytes{0xA1, 0xB2}}) {
    WriteFile(scratch / "short.m3", file);
    std::FILE* stream = std::fopen((scratch / "short.m3").c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    {
      FileInput input(stream);
      EXPECT_EQ(input.Size(), file.size());
      Bytes read(20, 0x55);
      input.Read(read.data(), read.size());
      EXPECT_EQ(read, Expected(file, 0, 20)) << file.size() << " bytes";
    }
    std::fclose(stream);
  }
}

struct TrailingBlock {
  std::string_view tag;
  std::uint32_t count;
  Bytes bytes;
};

// The header, the table, then the blocks back to back with no padding, the
// last running to the end of the file.
Bytes FileEndingInBlocks(const std::vector<TrailingBlock>& blocks) {
  const auto entries = std::uint32_t(blocks.size() + 1);
  ByteWriter file;
  file.Add(FileHeader{TagNamed("MD33"), 20, entries, Reference{1, 0}});
  file.Add(TableEntry{TagNamed("MD33"), 0, 1, 11});
  std::uint32_t offset = 20 + 16 * entries;
  for (const TrailingBlock& block : blocks) {
    file.Add(TableEntry{TagNamed(block.tag), offset, block.count, 0});
    offset += std::uint32_t(block.bytes.size());
  }
  for (const TrailingBlock& block : blocks) file.Raw(block.bytes);
  return file.Take();
}

// Each word holds its own offset in the block.
Bytes Words(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t at = 0; at != size; ++at) {
    const std::size_t word = at - at % 4;
    bytes[at] = std::uint8_t(word >> (8 * (at % 4)));
  }
  return bytes;
}

TEST(FileInput, ToolReadsTheLastBlockToTheLastByteOfTheFile) {
  // 1 MiB and more, so that the tool reads them in several requests.
  constexpr std::uint32_t kRecords = (1u << 20) / 28 + 1;
  Bytes text(1u << 20, 'x');
  text.back() = 'Z';
  // Each file, with the warning the tool gives for the bytes it lacks.
  struct File {
    std::vector<TrailingBlock> blocks;
    std::string warning;
  };
  const std::string rest = ", the rest is shown as zeros.\n";
  const std::vector<File> files = {
      // A CHAR block without NUL ending exactly at the end of the file.
      {{{"REGN", kRecords, Words(kRecords * 28)}, {"CHAR", 1u << 20, text}}, ""},
      // A U8__ block whose one byte is the last of the file, and one that
      // runs past it.
      {{{"U8__", 1, Bytes{'Q'}}}, ""},
      {{{"U8__", 3, Bytes{'Q'}}},
       "Warning: Block 'U8__' at offset 0x34 claims 3 bytes; the file holds 1 from there" + rest},
      // Records cut by the end of the file: its size is no multiple of 28.
      {{{"REGN", kRecords + 1, Words(kRecords * 28 - 5)}},
       "Warning: Block 'REGN' at offset 0x34 claims 1048628 bytes; the file holds 1048595 from "
       "there" +
           rest},
      {{{"REGN", 3, Words(2 * 28 + 1)}},
       "Warning: Block 'REGN' at offset 0x34 claims 84 bytes; the file holds 57 from there" + rest},
  };
  for (const File& model : files) {
    const ScratchDir scratch;
    const Bytes file = FileEndingInBlocks(model.blocks);
    WriteFile(scratch / "model.m3", file);
    const ToolRun run =
        RunTool({(scratch / "model.m3").string(), (scratch / "out.html").string()}, scratch.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, model.warning);
    EXPECT_TRUE(reference::SameText(ReadFile(scratch / "out.html"), reference::Report(file)))
        << model.blocks.back().tag << " of " << model.blocks.back().count;
  }
}

}  // namespace
}  // namespace quorbel::testing
