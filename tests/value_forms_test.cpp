// The shared forms of the report: numbers, floats, field and group lines,
// reference lines, and vector, quad, matrix and bounds texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include "report/forms.h"
#include "report_harness.h"

namespace quorbel::testing {
namespace {

// The text that `write` gives, written through a driver over no input and no handlers.
std::string Written(const std::function<void(ReportDriver&)>& write) {
  MemoryInput input({});
  StringSink sink;
  {
    // The inner block ends the driver and the writer before the text is returned, while the sink
    // they write to lives on outside it.
    Output output(sink);
    ReportDriver report(input, output, {});
    write(report);
    // The writer buffers, so without this flush the last piece could still be missing from
    // `sink.text`.
    output.Flush();
  }
  return sink.text;
}

TEST(FloatText, GeneralNotationWithSixDigits) {
  struct Case {
    float value;
    std::string_view text;
  };
  // Six significant digits decide both the rounding and the switch to an exponent: 100000 has
  // exponent 5 and stays plain, 1000000 has exponent 6 and becomes 1e+06; at the small end 0.0001
  // stays plain and 0.00001 becomes 1e-05. 1e-45f rounds to the smallest subnormal float, hence
  // 1.4013e-45.
  for (const Case& c :
       {Case{1.0f, "1"}, Case{0.5f, "0.5"}, Case{1.0f / 3, "0.333333"}, Case{100000.0f, "100000"},
        Case{1000000.0f, "1e+06"}, Case{0.0001f, "0.0001"}, Case{0.00001f, "1e-05"},
        Case{-0.25f, "-0.25"}, Case{0.0f, "0"}, Case{-0.0f, "-0"},
        Case{123456789.0f, "1.23457e+08"}, Case{3.4028235e38f, "3.40282e+38"},
        Case{1e-45f, "1.4013e-45"}, Case{std::numeric_limits<float>::infinity(), "inf"},
        Case{-std::numeric_limits<float>::infinity(), "-inf"},
        Case{std::numeric_limits<float>::quiet_NaN(), "nan"}}) {
    // Texts are compared, not values, so NaN can be checked and -0 told from 0. The match is
    // exact, which also shows that WriteLine adds no line end of its own.
    EXPECT_EQ(Written([&](ReportDriver& report) { WriteLine(report.output, c.value); }), c.text)
        << c.value;
  }
}

TEST(FieldLine, EachTypeHasItsForm) {
  // The C++ type of the argument picks the form, so each value is spelled with its type: the same
  // 32 one bits print as 4294967295 when unsigned and as -1 when signed.
  EXPECT_EQ(Written([](ReportDriver& report) {
              FieldLine(report, "Version", std::uint32_t{23});
              FieldLine(report, "u32", std::uint32_t{4294967295u});
              FieldLine(report, "i32", std::int32_t{-1});
              FieldLine(report, "u16", std::uint16_t{65535});
              FieldLine(report, "i16", std::int16_t{-1});
              FieldLine(report, "f", 1.5f);
            }),
            "<b>Version = </b>23</br><b>u32 = </b>4294967295</br><b>i32 = </b>-1</br>"
            "<b>u16 = </b>65535</br><b>i16 = </b>-1</br><b>f = </b>1.5</br>");
}

TEST(GroupLine, WordsInHexadecimalThenDecimalAgain) {
  const std::uint32_t words[] = {0, 26, 4294967295u};
  const std::uint16_t shorts[] = {10, 65535};
  EXPECT_EQ(Written([&](ReportDriver& report) {
              GroupLine(report, "Unknown0", words);
              // The 26 that the group above prints as 1a must come out as 26 here: hexadecimal
              // holds for the group's words only and must not carry over to the next line.
              FieldLine(report, "Flags", std::uint32_t{26});
              GroupLine(report, "s1", shorts);
            }),
            "<b>Unknown0 = {</b>0 1a ffffffff }</br><b>Flags = </b>26</br>"
            "<b>s1 = {</b>a ffff }</br>");
}

TEST(ReferenceLines, CountsAndIndicesAreUnsignedDecimal) {
  EXPECT_EQ(Written([](ReportDriver& report) {
              // The first member is printed in the brackets and the second makes the link, so {5,
              // 12} gives [5] and #12.
              ReferenceLine(report, "BonesBONE", Reference{5, 12});
              ReferenceLine(report, "Zero", Reference{0, 0});
              // Both values have their top bit set and would show a minus sign if they were
              // printed as signed.
              ReferenceLine(report, "Big", Reference{2147483648u, 4294967295u});
            }),
            "<b>BonesBONE = </b> [5]:</b> <a href='#i_12'>#12</a></br>"
            "<b>Zero = </b> [0]:</b> <a href='#i_0'>#0</a></br>"
            "<b>Big = </b> [2147483648]:</b> <a href='#i_4294967295'>#4294967295</a></br>");
}

TEST(ReferenceLines, AnimationReferenceLinksItsIdInHexadecimal) {
  EXPECT_EQ(Written([](ReportDriver& report) {
              // Only the third member is hexadecimal, in the link target and its text alike: 1000
              // becomes 3e8, while the two flag words stay decimal.
              AnimationReferenceLine(report, "ar1", AnimationReference{0, 6, 1000});
              AnimationReferenceLine(report, "ar2", AnimationReference{65535, 65535, 0});
              // A plain reference straight after the hexadecimal ids: 16 and 26 would read 10 and
              // 1a if that base leaked.
              ReferenceLine(report, "After", Reference{16, 26});
            }),
            "<b>ar1 = </b><b> [Flags: 0, AnimFlags: 6] </b> <a href='#id_3e8'>#3e8</a></br>"
            "<b>ar2 = </b><b> [Flags: 65535, AnimFlags: 65535] </b> <a href='#id_0'>#0</a></br>"
            "<b>After = </b> [16]:</b> <a href='#i_26'>#26</a></br>");
}

TEST(CompoundTexts, VectorQuadMatrixAndBounds) {
  Matrix identity{};
  // Steps of 5 hit the diagonal of a 4 by 4 matrix stored flat: 0, 5, 10 and 15.
  for (int i = 0; i != 4; ++i) identity.m[5 * i] = 1.0f;
  Matrix counting{};
  // Each element holds its own index, so a swapped or transposed element shows up in the text,
  // which the identity matrix would hide.
  for (int i = 0; i != 16; ++i) counting.m[i] = float(i);
  EXPECT_EQ(Written([&](ReportDriver& report) {
              FieldLine(report, "v", Vec3{1.0f, 0.5f, -2.0f});
              FieldLine(report, "q", Quad{0, 0, 0, 1});
              // The last member is printed first, then the other three in order; four different
              // values pin that order down.
              FieldLine(report, "xyzw", Quad{1, 2, 3, 4});
              FieldLine(report, "I", identity);
              FieldLine(report, "M", counting);
              FieldLine(report, "b", Bounds{{-1, -1, 0}, {1, 1, 2}, 1.5f});
              FieldLine(report, "same", Bounds{{1, 1, 1}, {1, 1, 1}, 0});
            }),
            "<b>v = </b>(1, 0.5, -2)</br>"
            "<b>q = </b>(1, 0, 0, 0)</br>"
            "<b>xyzw = </b>(4, 1, 2, 3)</br>"
            "<b>I = </b>[(1, 0, 0, 0), (0, 1, 0, 0), (0, 0, 1, 0), (0, 0, 0, 1)]</br>"
            "<b>M = </b>[(0, 1, 2, 3), (4, 5, 6, 7), (8, 9, 10, 11), (12, 13, 14, 15)]</br>"
            "<b>b = </b>[(-1, -1, 0) - (1, 1, 2), 1.5]</br>"
            "<b>same = </b>[(1, 1, 1) - (1, 1, 1), 0]</br>");
}

TEST(OutputWriter, TextLongerThanTheBufferArrivesWhole) {
  StringSink sink;
  Output output(sink, 64);
  const std::string longText(3 * Output::kMaxReserve, 'x');
  // These two bytes come before a text of three times kMaxReserve and must reach the sink ahead of
  // it.
  output.Text("ab");
  output.Text(longText);
  WriteLine(output, std::uint32_t{7});
  // The three characters that need escaping come first, so the escaped text grows from 3 to 13
  // bytes before the long run of plain ones.
  const std::string shown = "<&>" + longText;
  std::vector<FileByte> bytes;
  for (char c : shown) bytes.push_back({c});
  WriteEach(output, std::span<const FileByte>(bytes));
  output.Flush();
  EXPECT_EQ(sink.text, "ab" + longText + "7&lt;&amp;&gt;" + longText);
}

// The buffer holds kMaxReserve bytes here. A text or a line that ends just
// short of its end, at it or just past it goes into this buffer or the
// next, never past the end: no piece that reaches the sink is larger than
// the buffer.
TEST(OutputWriter, TextAndLinesAtTheEndOfTheBufferStayInIt) {
  class PieceSink final : public Sink {
   public:
    bool Write(const char* data, std::size_t size) override {
      // Keeps the largest single write, since the joined text alone would not show a piece bigger
      // than the buffer.
      largest = std::max(largest, size);
      text.append(data, size);
      return true;
    }
    std::size_t largest = 0;
    std::string text;
  };
  const std::string piece = "0123456789";
  // `left` is the room that remains when the piece of 10 bytes arrives: at 0 the buffer is already
  // full, at 3 the piece does not fit, at 10 it fills the buffer exactly, and at 19 it leaves 9
  // bytes free.
  for (std::size_t left = 0; left != 2 * piece.size(); ++left) {
    for (const bool asLine : {false, true}) {
      PieceSink sink;
      Output output(sink, Output::kMaxReserve);
      const std::string start(Output::kMaxReserve - left, 'a');
      output.Text(start);
      if (asLine) {
        WriteLine(output, "0123456789");
      } else {
        output.Text(piece);
      }
      output.Flush();
      EXPECT_EQ(sink.text, start + piece) << left << " left, line " << asLine;
      EXPECT_LE(sink.largest, Output::kMaxReserve) << left << " left, line " << asLine;
    }
  }
}

// Once the sink has refused a piece, the buffered one or a text longer than
// the buffer, nothing more reaches it and the writer stays failed.
TEST(OutputWriter, NothingReachesTheSinkAfterItRefusesOnce) {
  class RefusingFirstSink final : public Sink {
   public:
    bool Write(const char* data, std::size_t size) override {
      // Only the first write is refused. Later ones would be accepted and kept, so a writer that
      // went on after the failure would leave its bytes in `text`.
      if (writes++ == 0) return false;
      text.append(data, size);
      return true;
    }
    int writes = 0;
    std::string text;
  };
  // The 10 bytes fit the buffer and are refused when it is flushed; the other size is more than
  // the buffer can hold.
  for (const std::size_t first : {std::size_t(10), 3 * Output::kMaxReserve}) {
    RefusingFirstSink sink;
    Output output(sink, Output::kMaxReserve);
    output.Text(std::string(first, 'a'));
    output.Flush();
    EXPECT_TRUE(output.Failed()) << first;
    output.Text("after");
    WriteLine(output, std::uint32_t{7});
    output.Text(std::string(first, 'b'));
    // The sink would accept a write by now, yet the flush must still report the earlier failure.
    EXPECT_FALSE(output.Flush()) << first;
    EXPECT_EQ(sink.text, "") << first;
  }
}

}  // namespace
}  // namespace quorbel::testing
