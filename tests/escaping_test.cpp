// Bytes of the file that are markup characters show as text: '&', '<' and
// '>', each on its own, in every place where the report shows such bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "report_harness.h"

namespace quorbel::testing {
namespace {

using builder::Bytes;
using builder::M3Builder;
using builder::TagNamed;

// The whole report is compared, so a character left raw in one place, or escaped twice as in
// "&amp;amp;", fails the test. The escaped form is expected six times: in the table's heading, the
// tag's row and heading, the magic line, the U8__ element and the CHAR text.
TEST(Escaping, EachMarkupCharacterInEachPlace) {
  struct Case {
    char c;
    std::string_view shown;
  };
  for (const Case& c : {Case{'&', "&amp;"}, Case{'<', "&lt;"}, Case{'>', "&gt;"}}) {
    const std::string e(c.shown);
    // The file's magic, a tag, a U8__ element and CHAR text each hold the
    // character.
    M3Builder model;
    // The character stands between two plain ones, which shows that its neighbours stay untouched.
    // The CHAR count of 4 includes the closing NUL, which is not shown.
    const std::uint32_t u8 = model.AddBlock("U8__", 3, Bytes{'a', std::uint8_t(c.c), 'b'});
    const std::uint32_t text = model.AddBlock("CHAR", 4, Bytes{'x', std::uint8_t(c.c), 'y', 0});
    // With a count of 0 the entry has no elements to read, so its section is just the heading with
    // the escaped tag.
    const std::uint32_t tagged =
        model.AddEntry(TableEntry{TagNamed(std::string("T") + c.c + "G_"), 0x10, 0, 5});
    Bytes file = model.Build();
    const Tag magic = TagNamed(std::string("M") + c.c + "33");
    // Only the magic in the file header is overwritten, after the build. Entry 0 of the table
    // keeps its own tag, so its row and heading below still read MD33.
    std::memcpy(file.data(), &magic, sizeof magic);

    const std::string table = Hex(model.TableOffset());
    const std::string u8At = Hex(model.OffsetOf(u8));
    const std::string textAt = Hex(model.OffsetOf(text));
    EXPECT_EQ(
        Report(file),
        "<div><a name='a_" + table + "'></a><h3>0x" + table + " M" + e + "33 [4]</h3>\n" +
            "<div><a name='i_0'></a><b>#0</b> MD33-11 [1] <a href='#a_0'> 0x0</a></div>\n" +
            "<div><a name='i_1'></a><b>#1</b> U8__-0 [3] <a href='#a_" + u8At + "'> 0x" + u8At +
            "</a></div>\n" + "<div><a name='i_2'></a><b>#2</b> CHAR-0 [4] <a href='#a_" + textAt +
            "'> 0x" + textAt + "</a></div>\n" + "<div><a name='i_" + std::to_string(tagged) +
            "'></a><b>#3</b> T" + e + "G_-5 [0] <a href='#a_10'> 0x10</a></div>\n" +
            Heading(0, "MD33", 1) + "<b>Magic:</b> M" + e + "33</br>\n<b>Type:</b> 0</br>\n" +
            "<b>Reference Table:</b> <a href='#a_" + table + "'>0x" + table + "</a></br>\n" +
            "<b>Table Size:</b> 4</br> RootMODL =  [0]:</b> <a href='#i_0'>#0</a></br></div>\n" +
            Heading(model.OffsetOf(u8), "U8__", 3) + "<span>{a, " + e +
            ", b, }</span></br></div>\n" + Heading(model.OffsetOf(text), "CHAR", 4) + "<span>'x" +
            e + "y'</span></br></div>\n" + Heading(0x10, "T" + e + "G_", 0) + "</div>\n" +
            "</div>\n")
        << c.c;
  }
}

}  // namespace
}  // namespace quorbel::testing
