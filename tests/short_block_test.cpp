// A block that the end of the file cuts short reads as zeros: for every
// registered tag, the report of a cut file is the report of the same file
// with the missing bytes present as zeros.
#include <gtest/gtest.h>

#include "m3builder/m3_builder.h"
#include "report_harness.h"
#include "sections/tag_handler_map.h"

namespace quorbel::testing {
namespace {

using builder::Bytes;
using builder::ByteWriter;
using builder::TagNamed;

// The header, a table of two entries right after it, then the block of
// `tag`, which runs to the end of the file: `present` bytes, none zero.
Bytes FileEndingInBlock(Tag tag, std::uint32_t count, std::size_t present) {
  constexpr std::uint32_t kBlockOffset = 20 + 2 * 16;
  ByteWriter file;
  file.Add(FileHeader{TagNamed("MD33"), 20, 2, Reference{1, 1}});
  file.Add(TableEntry{TagNamed("MD33"), 0, 1, 11});
  file.Add(TableEntry{tag, kBlockOffset, count, 0});
  for (std::size_t i = 0; i != present; ++i) file.U8(std::uint8_t(1 + i * 7 % 251));
  return file.Take();
}

TEST(ShortBlocks, EveryTagReadsTheMissingBytesAsZeros) {
  // Seven elements of the smallest record kind take more than 5 bytes, and
  // seven of any kind of 44 bytes or more take more than 301.
  constexpr std::uint32_t kCount = 7;
  constexpr std::size_t kBytesOfSevenLargestRecords = 7 * 576;
  for (const auto& [value, handler] : TagHandlerMap) {
    const Tag tag{value};
    for (const std::size_t present : {std::size_t{5}, std::size_t{301}}) {
      Bytes whole = FileEndingInBlock(tag, kCount, present);
      const Bytes cut = whole;
      whole.resize(whole.size() + kBytesOfSevenLargestRecords, 0);
      EXPECT_EQ(Report(cut), Report(whole)) << NameOf(tag).View() << " cut after " << present;
    }
  }
}

}  // namespace
}  // namespace quorbel::testing
