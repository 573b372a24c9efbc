// Spans that the report shows but the file does not hold in full: the run
// names each one as its section begins, and the tool writes one warning line
// for each of the first ten, then how many more there were. The report
// itself does not change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "m3builder/sample_model.h"
#include "report_harness.h"
#include "tool_runner.h"

namespace quorbel::testing {
namespace {

using builder::ByteWriter;
using builder::M3Builder;
using builder::TagNamed;

struct Note {
  Region region;
  std::uint32_t offset;
  std::uint64_t claimed;
  std::uint64_t held;
  bool operator==(const Note&) const = default;
};

void PrintTo(const Note& note, std::ostream* out) {
  *out << "{region " << int(note.region) << ", offset " << note.offset << ", claimed "
       << note.claimed << ", held " << note.held << "}";
}

class NoteRecorder final : public Diagnostics {
 public:
  void BytesMissing(const MissingBytes& missing) override {
    notes.push_back({missing.region, missing.entry.offset, missing.claimed, missing.held});
  }
  std::vector<Note> notes;
};

std::vector<Note> NotesOf(const builder::Bytes& file) {
  MemoryInput input(file);
  StringSink sink;
  NoteRecorder recorder;
  quorbel::Convert(input, sink, &recorder);
  return recorder.notes;
}

// The header, the MD33 entry and one more entry, with no block bytes: 52
// bytes in all.
builder::Bytes FileWithEntry(std::string_view tag, std::uint32_t offset, std::uint32_t count) {
  M3Builder model;
  model.AddEntry(TableEntry{TagNamed(tag), offset, count, 0});
  return model.Build();
}

TEST(MissingBytes, EachSpanPastTheEndIsNamedOnce) {
  constexpr std::uint32_t kEnd = 52;
  ASSERT_EQ(FileWithEntry("U16_", 0, 0).size(), kEnd);
  struct Case {
    const char* what;
    builder::Bytes file;
    std::vector<Note> notes;
  };
  const std::vector<Case> cases = {
      {"a well-formed model", builder::MakeSampleModel(), {}},
      {"a block ending at the end", FileWithEntry("U16_", kEnd - 4, 2), {}},
      {"a block one byte past it",
       FileWithEntry("U16_", kEnd - 3, 2),
       {{Region::kBlock, kEnd - 3, 4, 3}}},
      {"a long block", FileWithEntry("VEC3", 4, 1000), {{Region::kBlock, 4, 12000, kEnd - 4}}},
      {"a block read in several chunks",
       FileWithEntry("U8__", 0, 3 << 20),
       {{Region::kBlock, 0, 3 << 20, kEnd}}},
      {"a block past the end",
       FileWithEntry("U32_", 0xFFFFFFF0u, 3),
       {{Region::kBlock, 0xFFFFFFF0u, 12, 0}}},
      {"a record array", FileWithEntry("EVNT", 40, 2), {{Region::kBlock, 40, 2 * 96, 12}}},
      {"one model record, whatever the count",
       FileWithEntry("MODL", 0, 7),
       {{Region::kBlock, 0, 576, kEnd}}},
      {"one header record", FileWithEntry("MD33", 40, 1), {{Region::kBlock, 40, 20, 12}}},
      // Text ends at the first NUL, and past the end every byte reads as one.
      {"text", FileWithEntry("CHAR", 40, 1000), {}},
      {"an unknown tag", FileWithEntry("XYZW", 0, 100000), {}},
      {"an empty block past the end", FileWithEntry("U16_", 0xFFFFFFF0u, 0), {}},
      {"an oversized block", FileWithEntry("U16_", 0, 0x80000000u), {}},
      {"a table of three in a file that holds two",
       ByteWriter()
           .Add(FileHeader{TagNamed("MD33"), 20, 3, Reference{1, 0}})
           .Add(TableEntry{TagNamed("MD33"), 0, 1, 11})
           .Add(TableEntry{TagNamed("U8__"), 4, 60, 0})
           .Take(),
       {{Region::kTable, 20, 48, 32}, {Region::kBlock, 4, 60, kEnd - 4}}},
      {"a short header", {'M', 'D', '3'}, {{Region::kHeader, 0, 16, 3}}},
      {"an empty file", {}, {{Region::kHeader, 0, 16, 0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(NotesOf(c.file), c.notes) << c.what;
}

class WarningLines : public ::testing::Test {
 protected:
  ToolRun Run(const builder::Bytes& file, std::uint64_t fileSizeLimit = kToolFileSizeLimit) {
    WriteFile(scratch / "model.m3", file);
    return RunTool({(scratch / "model.m3").string(), out.string()}, scratch.path(), fileSizeLimit);
  }
  ScratchDir scratch;
  std::filesystem::path out = scratch / "out.html";
};

// "Warning: Block 'U16_' at offset 0x… claims … bytes; the file holds 0 from
// there, the rest is shown as zeros.\n"
std::string BlockWarning(std::uint32_t offset, std::uint64_t bytes) {
  return "Warning: Block 'U16_' at offset 0x" + Hex(offset) + " claims " + std::to_string(bytes) +
         " bytes; the file holds 0 from there, the rest is shown as zeros.\n";
}

TEST_F(WarningLines, TenLinesThenHowManyMore) {
  // With the table cut, its warning is the first of the ten, and its last
  // entry, whose count the file lacks, claims no bytes.
  struct Case {
    std::uint32_t blocks;
    bool tableCut;
    std::string last;
  };
  for (const Case& c : {Case{10, false, ""},
                        Case{11, false, "Warning: 1 more block runs past the end of the file.\n"},
                        Case{14, false, "Warning: 4 more blocks run past the end of the file.\n"},
                        Case{13, true, "Warning: 3 more blocks run past the end of the file.\n"}}) {
    M3Builder model;
    std::string expected;
    std::uint32_t shown = 0;
    if (c.tableCut) {
      const std::uint32_t table = 16 * (c.blocks + 1);
      expected = "Warning: The reference table at offset 0x14 claims " + std::to_string(table) +
                 " bytes; the file holds " + std::to_string(table - 8) +
                 " from there, the rest is shown as zeros.\n";
      ++shown;
    }
    for (std::uint32_t i = 0; i != c.blocks; ++i) {
      model.AddEntry(TableEntry{TagNamed("U16_"), 0xFFFF0000u + i, i + 1, 0});
      if (c.tableCut && i + 1 == c.blocks) continue;
      if (shown++ < 10) expected += BlockWarning(0xFFFF0000u + i, 2 * (i + 1));
    }
    builder::Bytes file = model.Build();
    if (c.tableCut) {
      ASSERT_EQ(model.TableOffset() + 16 * (c.blocks + 1), file.size());
      file.resize(file.size() - 8);
    }
    const ToolRun run = Run(file);
    EXPECT_EQ(run.status, 0) << c.blocks;
    EXPECT_EQ(run.err, expected + c.last) << c.blocks;
    EXPECT_EQ(ReadFile(out), Report(file)) << c.blocks;
  }
}

TEST_F(WarningLines, LineComesAsTheSectionBegins) {
  // Each report would run to gigabytes; the run's files may not grow past
  // 1 MiB, and the tool is ended at its first write past that, long before
  // the end of its run.
  struct Case {
    builder::Bytes file;
    std::string warning;
  };
  for (const Case& c : std::vector<Case>{
           {ByteWriter().TagName("MD33").U32(20).U32(0x0FFFFFFF).U32(0).U32(0).Take(),
            "Warning: The reference table at offset 0x14 claims 4294967280 bytes; the file holds "
            "0 from there, the rest is shown as zeros.\n"},
           {FileWithEntry("VEC3", 0, 0x15555555),
            "Warning: Block 'VEC3' at offset 0x0 claims 4294967292 bytes; the file holds 52 from "
            "there, the rest is shown as zeros.\n"}}) {
    const ToolRun run = Run(c.file, 1 << 20);
    EXPECT_EQ(run.status, -1);
    EXPECT_EQ(run.err, c.warning);
    EXPECT_LE(std::filesystem::file_size(out), 1u << 20);
  }
}

TEST_F(WarningLines, HeaderAndSingleByteLines) {
  struct Case {
    builder::Bytes file;
    std::string warning;
  };
  for (const Case& c : std::vector<Case>{
           {{'M', 'D', '3'},
            "Warning: The header takes 16 bytes; the file holds 3, the rest is shown as zeros.\n"},
           {FileWithEntry("U8__", 0xABCDEF, 1),
            "Warning: Block 'U8__' at offset 0xabcdef claims 1 byte; the file holds 0 from there, "
            "the rest is shown as zeros.\n"}}) {
    const ToolRun run = Run(c.file);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, c.warning);
    EXPECT_EQ(ReadFile(out), Report(c.file));
  }
}

}  // namespace
}  // namespace quorbel::testing
