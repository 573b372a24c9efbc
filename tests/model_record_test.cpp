// The model record: every field in stored order, one record per entry
// whatever its count, and a record cut short by the end of the file.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "report_harness.h"

namespace quorbel::testing {
namespace {

using builder::Bytes;
using builder::M3Builder;

// A model record whose every word holds its own offset, so that a field read
// from the wrong place shows where it came from. The floats of the bounds
// records and the matrix hold their offset plus one half; Flags, the count of
// TDM and the last word of Unknown7 hold all ones.
Bytes ModelRecordBytes() {
  builder::ByteWriter bytes;
  // Every pass appends one four-byte word, so `offset` equals the length written so far; 144
  // passes make the 576 bytes of a record.
  for (std::uint32_t offset = 0; offset != 576; offset += 4) {
    // The first range is the seven floats of Bounds. The second holds the sixteen floats of
    // Matrix, 424 to 487, and then the seven of Bounds1, 488 to 515.
    const bool isFloat = (offset >= 96 && offset < 124) || (offset >= 424 && offset < 516);
    // All ones tell an unsigned print from a signed one: Flags must show 4294967295, not -1, and
    // the hexadecimal word at 572 must show all eight digits.
    const bool allOnes = offset == 68 || offset == 556 || offset == 572;
    if (isFloat) {
      // The half is exact in a float at these sizes, and it shows that the word was read as a
      // float: 96 becomes 96.5, which an integer field could not print.
      bytes.F32(float(offset) + 0.5f);
    } else {
      bytes.U32(allOnes ? 0xFFFFFFFFu : offset);
    }
  }
  return bytes.Take();
}

// A reference takes two words, shown as the first in brackets and the second as the link's number:
// the one at 12 gives [12] and #16. The words in braces are hexadecimal, so Unknown0, at 36, 40
// and 44, reads 24 28 2c. Each field thus starts where the one before it ends, from 0 up to the
// last word at 572.
const std::string kModelText =
    "<b>MaxFilenameCHAR = </b> [0]:</b> <a href='#i_4'>#4</a></br>"
    "<b>Version = </b>8</br>"
    "<b>SequencesSEQS = </b> [12]:</b> <a href='#i_16'>#16</a></br>"
    "<b>SequencesSTC = </b> [20]:</b> <a href='#i_24'>#24</a></br>"
    "<b>SequencesSTG = </b> [28]:</b> <a href='#i_32'>#32</a></br>"
    "<b>Unknown0 = {</b>24 28 2c }</br>"
    "<b>SequencesSTS = </b> [48]:</b> <a href='#i_52'>#52</a></br>"
    "<b>BonesBONE = </b> [56]:</b> <a href='#i_60'>#60</a></br>"
    "<b>Unknown1 = </b>64</br>"
    "<b>Flags = </b>4294967295</br>"
    "<b>VerticesU8 = </b> [72]:</b> <a href='#i_76'>#76</a></br>"
    "<b>GeometryDIV = </b> [80]:</b> <a href='#i_84'>#84</a></br>"
    "<b>BoneLookupU16 = </b> [88]:</b> <a href='#i_92'>#92</a></br>"
    "<b>Bounds = </b>[(96.5, 100.5, 104.5) - (108.5, 112.5, 116.5), 120.5]</br>"
    "<b>Unknown2 = {</b>7c 80 84 88 8c 90 94 98 9c a0 a4 a8 ac }</br>"
    "<b>AttachmentATT = </b> [176]:</b> <a href='#i_180'>#180</a></br>"
    "<b>AttachmentLookupU16 = </b> [184]:</b> <a href='#i_188'>#188</a></br>"
    "<b>Lights = </b> [192]:</b> <a href='#i_196'>#196</a></br>"
    "<b>SHBX = </b> [200]:</b> <a href='#i_204'>#204</a></br>"
    "<b>Cameras = </b> [208]:</b> <a href='#i_212'>#212</a></br>"
    "<b>A_U16 = </b> [216]:</b> <a href='#i_220'>#220</a></br>"
    "<b>MaterialGroupsMATM = </b> [224]:</b> <a href='#i_228'>#228</a></br>"
    "<b>MaterialMAT = </b> [232]:</b> <a href='#i_236'>#236</a></br>"
    "<b>DIS = </b> [240]:</b> <a href='#i_244'>#244</a></br>"
    "<b>CMP = </b> [248]:</b> <a href='#i_252'>#252</a></br>"
    "<b>TER = </b> [256]:</b> <a href='#i_260'>#260</a></br>"
    "<b>VOL = </b> [264]:</b> <a href='#i_268'>#268</a></br>"
    "<b>Unknown3 = {</b>110 114 }</br>"
    "<b>CREP = </b> [280]:</b> <a href='#i_284'>#284</a></br>"
    "<b>PAR = </b> [288]:</b> <a href='#i_292'>#292</a></br>"
    "<b>PARC = </b> [296]:</b> <a href='#i_300'>#300</a></br>"
    "<b>RIB = </b> [304]:</b> <a href='#i_308'>#308</a></br>"
    "<b>PROJ = </b> [312]:</b> <a href='#i_316'>#316</a></br>"
    "<b>FOR = </b> [320]:</b> <a href='#i_324'>#324</a></br>"
    "<b>WRP = </b> [328]:</b> <a href='#i_332'>#332</a></br>"
    "<b>Unknown4 = {</b>150 154 }</br>"
    "<b>PHRB = </b> [344]:</b> <a href='#i_348'>#348</a></br>"
    "<b>Unknown5 = {</b>160 164 168 16c 170 174 }</br>"
    "<b>IKJT = </b> [376]:</b> <a href='#i_380'>#380</a></br>"
    "<b>Unknown6 = {</b>180 184 }</br>"
    "<b>PATU = </b> [392]:</b> <a href='#i_396'>#396</a></br>"
    "<b>TRGD = </b> [400]:</b> <a href='#i_404'>#404</a></br>"
    "<b>BonesIREF = </b> [408]:</b> <a href='#i_412'>#412</a></br>"
    "<b>B_I32 = </b> [416]:</b> <a href='#i_420'>#420</a></br>"
    "<b>Matrix = </b>[(424.5, 428.5, 432.5, 436.5), (440.5, 444.5, 448.5, 452.5), "
    "(456.5, 460.5, 464.5, 468.5), (472.5, 476.5, 480.5, 484.5)]</br>"
    "<b>Bounds1 = </b>[(488.5, 492.5, 496.5) - (500.5, 504.5, 508.5), 512.5]</br>"
    "<b>SSGS = </b> [516]:</b> <a href='#i_520'>#520</a></br>"
    "<b>ATVL = </b> [524]:</b> <a href='#i_528'>#528</a></br>"
    "<b>C_U16 = </b> [532]:</b> <a href='#i_536'>#536</a></br>"
    "<b>D_U16 = </b> [540]:</b> <a href='#i_544'>#544</a></br>"
    "<b>BBSC = </b> [548]:</b> <a href='#i_552'>#552</a></br>"
    "<b>TDM = </b> [4294967295]:</b> <a href='#i_560'>#560</a></br>"
    "<b>Unknown7 = {</b>234 238 ffffffff }</br>";

// Replaces the first occurrence only. If `from` is absent the text comes back unchanged, so a
// comparison that relies on the replacement then fails rather than the helper itself.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(ModelRecord, OneRecordWhateverTheEntryCountAndVersion) {
  struct Case {
    std::uint32_t count;
    std::uint32_t version;
  };
  // The block holds the bytes of one record in all three cases. A count of 0 must still show it,
  // and a count of 5 must not repeat it or read on behind it.
  for (const Case& c : {Case{1, 23}, Case{0, 0}, Case{5, 0xFFFFFFFFu}}) {
    M3Builder model;
    model.AddBlock("MODL", c.count, ModelRecordBytes(), c.version);
    EXPECT_EQ(LastSectionBody(model), kModelText) << "count " << c.count;
  }
}

TEST(ModelRecord, EachEntryShowsTheRecordAtItsOwnOffset) {
  Bytes second = ModelRecordBytes();
  // Byte 8 is the low byte of the little-endian Version word. Its other three bytes are zero,
  // since the word held 8, so the word now reads 99 and no other field changes.
  second[8] = 99;
  M3Builder model;
  const std::uint32_t first = model.AddBlock("MODL", 1, ModelRecordBytes());
  const std::uint32_t last = model.AddBlock("MODL", 1, std::move(second));
  const std::string report = Report(model.Build());
  const std::string heading = Heading(model.OffsetOf(first), "MODL", 1);
  const std::size_t start = report.find(heading);
  // Without this stop, `substr` would throw on `npos`.
  ASSERT_NE(start, std::string::npos);
  // The comparison runs to the end of the report, so it also proves that the sections follow each
  // other in entry order with nothing between or after them. The last closing tag belongs to the
  // element around the sections.
  EXPECT_EQ(report.substr(start),
            heading + kModelText + "</div>\n" + Heading(model.OffsetOf(last), "MODL", 1) +
                Replaced(kModelText, "Version = </b>8<", "Version = </b>99<") + "</div>\n</div>\n");
}

TEST(ModelRecord, RecordCutShortByTheEndOfTheFileReadsAsZeros) {
  // The MODL entry names the end of the file, where only the first 100
  // bytes of a record follow; the U32_ section after it is unaffected.
  const Bytes record = ModelRecordBytes();
  // The offset has to be the size of a file that itself contains that offset. The field has a
  // fixed width, so a first build with 0 has the same size as the final one and serves to measure
  // it.
  const auto build = [](std::uint32_t modelOffset) {
    M3Builder model;
    // This adds a table entry without any block bytes. The MD33 entry is number 0, which makes
    // this one number 1 and the U32_ block number 2, the index passed to `OffsetOf` below.
    model.AddEntry(TableEntry{builder::TagNamed("MODL"), modelOffset, 1, 0});
    model.AddRecords("U32_", std::span<const std::uint32_t>(std::array{10u, 26u}));
    return model;
  };
  const auto end = std::uint32_t(build(0).Build().size());
  const M3Builder model = build(end);
  Bytes file = model.Build();
  // One hundred bytes end just after the word at 96, so the first float of Bounds is the last
  // value held and its other six are missing.
  file.insert(file.end(), record.begin(), record.begin() + 100);

  Bytes filled(record.begin(), record.begin() + 100);
  filled.resize(576, 0);
  // The expected body comes from a complete record whose tail is real zeros, so the cut record
  // must read exactly like a padded one.
  const std::string zeroFilled = BlockBody("MODL", 1, filled);
  // Sections follow the table, not the places of their bytes: the MODL section comes first
  // although its bytes lie behind those of U32_.
  const std::string tail = Heading(end, "MODL", 1) + zeroFilled + "</div>\n" +
                           Heading(model.OffsetOf(2), "U32_", 2) +
                           "<span>{10, 26, }</span></br></div>\n</div>\n";
  const std::string report = Report(file);
  // A report shorter than `tail` would make the unsigned subtraction below wrap around.
  ASSERT_GE(report.size(), tail.size());
  EXPECT_EQ(report.substr(report.size() - tail.size()), tail);
  // The expected body was itself produced by the report code, so this checks it against fixed
  // text: 96.5 survives and the six floats after it are 0.
  EXPECT_NE(zeroFilled.find("<b>Bounds = </b>[(96.5, 0, 0) - (0, 0, 0), 0]</br>"),
            std::string::npos);
}

}  // namespace
}  // namespace quorbel::testing
