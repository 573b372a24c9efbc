// The frame of the report: outer section, index rows, entry sections, the
// size rule and reads that meet the end of the file.
#include <gtest/gtest.h>

#include "reference_report.h"
#include "report_harness.h"

namespace quorbel::testing {
namespace {

using builder::ByteWriter;
using builder::M3Builder;
using builder::TagNamed;

using namespace std::string_literals;

TEST(ReportFrame, SmallestFileGivesTheWholeReport) {
  M3Builder model;
  model.SetRootModel(Reference{1, 0});
  const builder::Bytes file = model.Build();
  // The builder adds the header's own entry: 20 bytes of header and one 16-byte row make 36, and
  // the table starts at 20, shown as 0x14. The root reference's count is the word also shown as
  // the type, so both read 1.
  ASSERT_EQ(file.size(), 36u);
  EXPECT_EQ(Report(file),
            "<div><a name='a_14'></a><h3>0x14 MD33 [1]</h3>\n"
            "<div><a name='i_0'></a><b>#0</b> MD33-11 [1] <a href='#a_0'> 0x0</a></div>\n"
            "<div><a name='a_0'></a><h3>0x0 MD33 [1]</h3>\n"
            "<b>Magic:</b> MD33</br>\n"
            "<b>Type:</b> 1</br>\n"
            "<b>Reference Table:</b> <a href='#a_14'>0x14</a></br>\n"
            "<b>Table Size:</b> 1</br> RootMODL =  [1]:</b> <a href='#i_0'>#0</a></br>"
            "</div>\n"
            "</div>\n");
}

TEST(ReportFrame, EmptyTableGivesOuterSectionAlone) {
  // The four numbers after the tag are the table offset, the table count and the two words of the
  // root reference. A count of 0 leaves neither rows nor sections, only the heading and the
  // closing tag.
  const builder::Bytes file = ByteWriter().TagName("MD33").U32(20).U32(0).U32(0).U32(0).Take();
  EXPECT_EQ(Report(file), "<div><a name='a_14'></a><h3>0x14 MD33 [0]</h3>\n</div>\n");
}

TEST(ReportFrame, IndexRowsComeFirstAndNameEveryEntry) {
  // Entries with no bytes of their own: unregistered tags, shared offsets,
  // an offset equal to the table's, and offsets that print in hexadecimal.
  M3Builder model;
  model.AddEntry(TableEntry{TagNamed("XYZW"), 0x1af, 3, 7});
  model.AddEntry(TableEntry{TagNamed("ABCD"), 0x1af, 0, 0});
  // The largest count is not oversized here, because a tag without a known element size has no
  // product to check. Its section is just empty.
  model.AddEntry(TableEntry{TagNamed("NONE"), 0x2a0, 4294967295u, 4294967295u});
  // The offset is asked for before this entry is in the table, and the expected text uses one
  // value for both, so adding an entry must not move the table.
  model.AddEntry(TableEntry{TagNamed("ZZZZ"), model.TableOffset(), 1, 1});
  const std::string table = Hex(model.TableOffset());
  EXPECT_EQ(Report(model.Build()),
            "<div><a name='a_" + table + "'></a><h3>0x" + table +
                " MD33 [5]</h3>\n"
                "<div><a name='i_0'></a><b>#0</b> MD33-11 [1] <a href='#a_0'> 0x0</a></div>\n"
                "<div><a name='i_1'></a><b>#1</b> XYZW-7 [3] <a href='#a_1af'> 0x1af</a></div>\n"
                "<div><a name='i_2'></a><b>#2</b> ABCD-0 [0] <a href='#a_1af'> 0x1af</a></div>\n"
                "<div><a name='i_3'></a><b>#3</b> NONE-4294967295 [4294967295] <a href='#a_2a0'> "
                "0x2a0</a></div>\n"
                "<div><a name='i_4'></a><b>#4</b> ZZZZ-1 [1] <a href='#a_" +
                table + "'> 0x" + table +
                "</a></div>\n"
                "<div><a name='a_0'></a><h3>0x0 MD33 [1]</h3>\n"
                "<b>Magic:</b> MD33</br>\n<b>Type:</b> 0</br>\n"
                "<b>Reference Table:</b> <a href='#a_" +
                table + "'>0x" + table +
                "</a></br>\n"
                "<b>Table Size:</b> 5</br> RootMODL =  [0]:</b> <a href='#i_0'>#0</a></br></div>\n"
                "<div><a name='a_1af'></a><h3>0x1af XYZW [3]</h3>\n</div>\n"
                "<div><a name='a_1af'></a><h3>0x1af ABCD [0]</h3>\n</div>\n"
                "<div><a name='a_2a0'></a><h3>0x2a0 NONE [4294967295]</h3>\n</div>\n"
                "<div><a name='a_" +
                table + "'></a><h3>0x" + table +
                " ZZZZ [1]</h3>\n</div>\n"
                "</div>\n");
}

TEST(ReportFrame, HeaderTagIsShownWhateverItHolds) {
  // The tag bytes are shown as they are, with the three markup characters
  // escaped and a NUL kept.
  const builder::Bytes file =
      ByteWriter().Text(std::string_view("<\0&M", 4)).U32(20).U32(0).U32(0).U32(0).Take();
  // The s suffix keeps the literal's full length; as a plain C string the expected text would end
  // at the NUL.
  EXPECT_EQ(Report(file), "<div><a name='a_14'></a><h3>0x14 M&amp;\0&lt; [0]</h3>\n</div>\n"s);
}

TEST(ReportFrame, FileShorterThanTheHeaderReadsAsZeros) {
  // Only the lowest byte of the table offset is in the file. The missing three read as zero, so
  // the offset is still 20, and the count is 0.
  EXPECT_EQ(Report(ByteWriter().TagName("MD33").U8(20).Take()),
            "<div><a name='a_14'></a><h3>0x14 MD33 [0]</h3>\n</div>\n");
  // An empty file has a tag of four NUL bytes, which are shown and not dropped.
  EXPECT_EQ(Report({}), "<div><a name='a_0'></a><h3>0x0 \0\0\0\0 [0]</h3>\n</div>\n"s);
}

TEST(ReportFrame, ShortReadDoesNotSpoilLaterReads) {
  // Entry 1's block runs past the end of the file; entry 2 reads the header
  // again at offset 0 and must show its real bytes.
  M3Builder model;
  // 1000 elements of 2 bytes ask for 2000 bytes from offset 0, far more than a header and three
  // table rows, so the read meets the end while the last section is still to come.
  model.AddEntry(TableEntry{TagNamed("U16_"), 0, 1000, 0});
  model.AddEntry(TableEntry{TagNamed("MD33"), 0, 1, 0});
  model.SetRootModel(Reference{1, 2});
  const std::string report = Report(model.Build());
  const std::string table = Hex(model.TableOffset());
  const std::string header =
      "<b>Magic:</b> MD33</br>\n<b>Type:</b> 1</br>\n"
      "<b>Reference Table:</b> <a href='#a_" +
      table + "'>0x" + table +
      "</a></br>\n<b>Table Size:</b> 3</br> RootMODL =  [1]:</b> "
      "<a href='#i_2'>#2</a></br></div>\n</div>\n";
  // Stops the test when the report is too short, since the unsigned subtraction below would wrap
  // and substr would throw.
  ASSERT_GE(report.size(), header.size());
  EXPECT_EQ(report.substr(report.size() - header.size()), header);
}

TEST(ReportFrame, BlockPastTheEndOfTheFileReadsAsZeros) {
  M3Builder model;
  // The 12 bytes asked for end just below 2^32, so neither the size rule nor a wrap to the start
  // of the file comes into play, only the end of the file.
  model.AddEntry(TableEntry{TagNamed("U32_"), 0xFFFFFFF0u, 3, 0});
  EXPECT_EQ(LastSectionBody(model), "<span>{0, 0, 0, }</span></br>");
}

TEST(ReportFrame, OversizedTableStopsBeforeAnything) {
  // 0x10000000 entries of 16 bytes come to exactly 2^32, one entry more than the rule admits.
  const builder::Bytes file =
      ByteWriter().TagName("MD33").U32(20).U32(0x10000000).U32(0).U32(0).Take();
  const ReportRun run = Convert(file);
  EXPECT_TRUE(reference::SameText(run.text, ""));
  ASSERT_TRUE(run.result.oversized.has_value());
  // The table itself is reported as the oversized entry, with its own offset and 16 as its element
  // size. Stopping for size is not a failed write, so `written` stays true.
  EXPECT_EQ(run.result.oversized->entry.offset, 20u);
  EXPECT_EQ(run.result.oversized->elementSize, 16u);
  EXPECT_TRUE(run.result.written);
}

TEST(ReportFrame, LargestTableThatFitsIsNotOversized) {
  // 0x0FFFFFFF entries of 16 bytes are just under 2^32 - 1 bytes; the run
  // goes on (its rows are cut short here by a sink that stops taking text).
  const builder::Bytes file =
      ByteWriter().TagName("MD33").U32(20).U32(0x0FFFFFFF).U32(0).U32(0).Take();
  // Without the 4 MiB cap the run would write more than 268 million index rows. The cap is also
  // why `written` is false below, which shows that the run got past the size check and was stopped
  // by the sink.
  fuzz::CappedSink sink(std::size_t(4) << 20);
  MemoryInput input(file);
  const ConversionResult result = quorbel::Convert(input, sink);
  EXPECT_FALSE(result.oversized.has_value());
  EXPECT_FALSE(result.written);
}

TEST(ReportFrame, OversizedBlockStopsAfterItsHeading) {
  M3Builder model;
  model.AddEntry(TableEntry{TagNamed("VEC4"), 0x40, 0x10000000, 0});
  // This block would fit, but it comes after the refused one: it gets an index row and no section,
  // so the text has to end with the VEC4 heading.
  model.AddEntry(TableEntry{TagNamed("U8__"), 0x40, 1, 0});
  const ReportRun run = Convert(model.Build());
  const std::string heading = Heading(0x40, "VEC4", 0x10000000);
  ASSERT_GE(run.text.size(), heading.size());
  EXPECT_EQ(run.text.substr(run.text.size() - heading.size()), heading);
  ASSERT_TRUE(run.result.oversized.has_value());
  EXPECT_EQ(run.result.oversized->entry.tag.value, TagNamed("VEC4").value);
  EXPECT_EQ(run.result.oversized->elementSize, 16u);
}

TEST(ReportFrame, SizeRuleIsExact) {
  // count × size at 2^32 - 2 is taken; at 2^32 - 1 it is not.
  struct Case {
    std::string_view tag;
    std::uint32_t count;
    bool oversized;
  };
  // For BNDS, of 28 bytes, 0x09249249 gives 2^32 - 4 and one more element gives 2^32 + 24. U16_
  // gives 2^32 - 2 and 2^32. Only CHAR, with 1 byte an element, can land on 2^32 - 1 itself.
  for (const Case& c : {Case{"CHAR", 0xFFFFFFFEu, false}, Case{"CHAR", 0xFFFFFFFFu, true},
                        Case{"U16_", 0x7FFFFFFFu, false}, Case{"U16_", 0x80000000u, true},
                        Case{"BNDS", 0x0924924Au, true}, Case{"BNDS", 0x09249249u, false}}) {
    M3Builder model;
    model.AddEntry(TableEntry{TagNamed(c.tag), 0, c.count, 0});
    const builder::Bytes file = model.Build();
    // The cap cuts short the huge blocks that are admitted. Only `oversized` is checked, as
    // `written` would depend on how much text a case gives.
    fuzz::CappedSink sink(std::size_t(1) << 20);
    MemoryInput input(file);
    EXPECT_EQ(quorbel::Convert(input, sink).oversized.has_value(), c.oversized)
        << c.tag << " " << c.count;
  }
}

TEST(ReportFrame, FailedSinkIsReported) {
  class RefusingSink final : public Sink {
   public:
    // Refuses from the first call, so the failure has to reach the result even though nothing was
    // ever written.
    bool Write(const char*, std::size_t) override { return false; }
  } sink;
  M3Builder model;
  const builder::Bytes file = model.Build();
  MemoryInput input(file);
  EXPECT_FALSE(quorbel::Convert(input, sink).written);
}

}  // namespace
}  // namespace quorbel::testing
