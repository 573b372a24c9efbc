// Sections of primitive arrays and of CHAR text.
#include <gtest/gtest.h>

#include "m3/values.h"
#include "reference_report.h"
#include "report_harness.h"

namespace quorbel::testing {
namespace {

using builder::ByteWriter;
using namespace std::string_literals;

// One block and the section text expected for it. The count is in elements, not bytes: VEC2 with a
// count of 2 takes four floats, 16 bytes. The body is compared byte for byte, so it must be a
// std::string that can hold a NUL.
struct ArrayCase {
  std::string_view tag;
  std::uint32_t count;
  builder::Bytes bytes;
  std::string body;
};

TEST(PrimitiveArrays, EachTagHasItsElementText) {
  // Element i holds i / 2, from 0 to 7.5. All sixteen values differ and are exact in binary, so a
  // row or column out of place changes the text, and rounding cannot.
  Matrix counting{};
  for (int i = 0; i != 16; ++i) counting.m[i] = float(i) / 2;
  // VEC4 and QUAT print their last stored float first: 0, 0, 0, 1 in the block reads (1, 0, 0, 0).
  // The U8__ body needs the s suffix, or the string would end at its NUL.
  const std::vector<ArrayCase> cases = {
      {"U16_", 3, ByteWriter().U16(1).U16(2).U16(65535).Take(),
       "<span>{1, 2, 65535, }</span></br>"},
      {"I32_", 2, ByteWriter().U32(0xFFFFFFFF).I32(-2147483647 - 1).Take(),
       "<span>{-1, -2147483648, }</span></br>"},
      {"U32_", 2, ByteWriter().U32(0xFFFFFFFF).U32(0).Take(),
       "<span>{4294967295, 0, }</span></br>"},
      {"REAL", 3, ByteWriter().F32(1).F32(0.1f).F32(-1e7f).Take(),
       "<span>{1, 0.1, -1e+07, }</span></br>"},
      {"VEC2", 2, ByteWriter().F32(0).F32(1).F32(0.5f).F32(0.25f).Take(),
       "<span>{(0, 1), (0.5, 0.25), }</span></br>"},
      {"VEC3", 1, ByteWriter().F32(1).F32(0.5f).F32(-2).Take(),
       "<span>{(1, 0.5, -2), }</span></br>"},
      {"VEC4", 2, ByteWriter().F32(0).F32(0).F32(0).F32(1).F32(1).F32(2).F32(3).F32(4).Take(),
       "<span>{(1, 0, 0, 0), (4, 1, 2, 3), }</span></br>"},
      {"QUAT", 2, ByteWriter().F32(0).F32(0).F32(0).F32(1).F32(1).F32(2).F32(3).F32(4).Take(),
       "<span>{(1, 0, 0, 0), (4, 1, 2, 3), }</span></br>"},
      {"IREF", 1, ByteWriter().Add(counting).Take(),
       "<span>{[(0, 0.5, 1, 1.5), (2, 2.5, 3, 3.5), (4, 4.5, 5, 5.5), (6, 6.5, 7, 7.5)], "
       "}</span></br>"},
      {"BNDS", 1, ByteWriter().F32(-1).F32(-1).F32(0).F32(1).F32(1).F32(2).F32(1.5f).Take(),
       "<span>{[(-1, -1, 0) - (1, 1, 2), 1.5], }</span></br>"},
      {"U8__", 5, ByteWriter().U8(65).U8(0).U8(10).U8('<').U8(0xE9).Take(),
       "<span>{A, \0, \n, &lt;, \xE9, }</span></br>"s},
  };
  for (const ArrayCase& c : cases) {
    EXPECT_EQ(BlockBody(c.tag, c.count, c.bytes), c.body) << c.tag;
  }
}

// The braces stay when there are no elements. CHAR stands outside the loop because its empty form
// is a pair of quotes.
TEST(PrimitiveArrays, CountZeroGivesAnEmptyLine) {
  for (std::string_view tag :
       {"U8__", "U16_", "I32_", "U32_", "REAL", "VEC2", "VEC3", "VEC4", "QUAT", "IREF", "BNDS"}) {
    EXPECT_EQ(BlockBody(tag, 0, {}), "<span>{}</span></br>") << tag;
  }
  EXPECT_EQ(BlockBody("CHAR", 0, {}), "<span>''</span></br>");
}

TEST(PrimitiveArrays, ShortBlockReadsAsZeros) {
  // The block starts at the last four bytes of the file, the version (9) of
  // the last table entry; the rest of it lies past the end.
  builder::M3Builder model;
  // The 1 counts the 16-byte entry that is added next, so this size must be taken before AddEntry.
  const std::uint32_t fileSize = model.TableOffset() + 16 * (model.EntryCount() + 1);
  // Three elements need 12 bytes and the file holds 4 from this offset, so the first reads 9 and
  // the other two 0.
  model.AddEntry(TableEntry{builder::TagNamed("U32_"), fileSize - 4, 3, 9});
  EXPECT_EQ(LastSectionBody(model), "<span>{9, 0, 0, }</span></br>");
}

// The text stops at the first NUL or at the count, whichever comes first: seven bytes "ab", NUL,
// "cdef" give 'ab'. Quotes, newlines and the byte 0xFF pass through unescaped.
TEST(CharText, EndsAtTheFirstNulAndEscapesMarkup) {
  const std::vector<ArrayCase> cases = {
      {"CHAR", 4, ByteWriter().Text("abc").U8(0).Take(), "<span>'abc'</span></br>"},
      {"CHAR", 3, ByteWriter().Text("abc").Take(), "<span>'abc'</span></br>"},
      {"CHAR", 7, ByteWriter().Text("ab").U8(0).Text("cdef").Take(), "<span>'ab'</span></br>"},
      {"CHAR", 5, ByteWriter().Text("<b>&").U8(0).Take(), "<span>'&lt;b&gt;&amp;'</span></br>"},
      {"CHAR", 10, ByteWriter().Text("it's \"a\"\n").U8(0xFF).Take(),
       "<span>'it's \"a\"\n\xFF'</span></br>"},
      {"CHAR", 1, ByteWriter().U8(0).Take(), "<span>''</span></br>"},
  };
  for (const ArrayCase& c : cases) {
    // Every case has the same tag, so the expected body names the one that failed.
    EXPECT_EQ(BlockBody(c.tag, c.count, c.bytes), c.body) << c.body;
  }
}

TEST(CharText, LongTextWithoutNulIsShownWhole) {
  // Longer than one read chunk, so the text crosses chunk boundaries.
  std::string text(3 << 20, 'x');
  // The step is odd, so the escaped characters fall at shifting distances from any boundary at a
  // power of two.
  for (std::size_t i = 0; i < text.size(); i += 4099) text[i] = '<';
  builder::Bytes bytes(text.begin(), text.end());
  std::string escaped;
  for (char c : text) escaped += c == '<' ? "&lt;" : std::string(1, c);
  // No NUL is stored, so the count alone ends the text.
  EXPECT_TRUE(reference::SameText(BlockBody("CHAR", std::uint32_t(text.size()), bytes),
                                  "<span>'" + escaped + "'</span></br>"));
}

TEST(HeaderSection, ReadsOneRecordAtItsOwnOffset) {
  // MD33 entries at another offset, with counts 0 and 5, each show the 20
  // bytes found at their offset; the table offset 0 links to a_0.
  for (std::uint32_t count : {0u, 1u, 5u}) {
    builder::M3Builder model;
    // The record's single 7 is shown twice, as the type and in the brackets after RootMODL.
    model.AddBlock(
        "MD33", count,
        ByteWriter().TagName("<&>X").U32(0).U32(0xFFFFFFFF).U32(7).U32(4294967295u).Take());
    // The count neither empties nor repeats the section, unlike the arrays above, where 0 leaves
    // no elements.
    EXPECT_EQ(LastSectionBody(model),
              "<b>Magic:</b> &lt;&amp;&gt;X</br>\n"
              "<b>Type:</b> 7</br>\n"
              "<b>Reference Table:</b> <a href='#a_0'>0x0</a></br>\n"
              "<b>Table Size:</b> 4294967295</br> RootMODL =  [7]:</b> "
              "<a href='#i_4294967295'>#4294967295</a></br>")
        << count;
  }
}

}  // namespace
}  // namespace quorbel::testing
