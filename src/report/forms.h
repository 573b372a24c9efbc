// The shared forms of the report: how each value becomes text, and the
// lines that record printers, array sections and the frame are made of.
//
// A value's text is chosen by its type alone, in one step: by the overload
// of TextOf for that type below, each with its text beside it.
//
// No other type has a text: a bool, a character or byte type, or any
// other number type fails to compile where a value is put, and so does a
// plain array, whose words a group line alone shows.
//
// Every form is a sequence of pieces given to Put. Put to an Output::Line,
// the pieces are written; put to a RoomCount, the rooms of the number
// texts (number_text.h) and the lengths of the literals are added up. So
// the room that a value or a whole line can need, kTextRoom, comes at
// compile time from the very sequence that writes it, and WriteLine
// reserves exactly that.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

#include "m3/container.h"
#include "m3/values.h"
#include "report/number_text.h"
#include "report/output.h"
#include "report/report_driver.h"

namespace quorbel {

// An unsigned number shown in hexadecimal.
struct Hex {
  std::uint32_t value;
};

// A byte from the file shown as text.
struct FileByte {
  char value;
};

// The fixed run of unsigned words of a group line, copied from the record.
template <typename Word, std::size_t N>
requires std::is_same_v<Word, std::uint32_t> || std::is_same_v<Word, std::uint16_t>
struct GroupWords {
  std::array<Word, N> words;
};

// The text of one byte value in 8 bytes: the text, then its length in the
// last byte.
struct FileByteText {
  char text[7];
  std::uint8_t size;
};
static_assert(sizeof(FileByteText) == 8);

// The escape table: the text of each byte value from the file.
inline constexpr std::array<FileByteText, 256> kFileByteTexts = [] {
  std::array<FileByteText, 256> texts{};
  for (std::size_t byte = 0; byte != texts.size(); ++byte) {
    texts[byte] = {{static_cast<char>(byte)}, 1};
  }
  texts['&'] = {"&amp;", 5};
  texts['<'] = {"&lt;", 4};
  texts['>'] = {"&gt;", 4};
  return texts;
}();

// Each value by the TextOf of its type.
template <typename Line, typename... Values>
constexpr void Put(Line& line, const Values&... values) {
  (TextOf(line, values), ...);
}

// How each type of value becomes text.

// Number types without a row of their own: bool, the character and byte
// types, and the wider or other integers and floats.
template <typename Line, typename Number>
requires std::is_arithmetic_v<Number>
void TextOf(Line& line, Number value) = delete;

// A literal: as it stands.
template <typename Line, std::size_t N>
constexpr void TextOf(Line& line, const char (&literal)[N]) {
  line.Piece(N - 1, [&literal](char* out) {
    std::memcpy(out, literal, N - 1);
    return out + (N - 1);
  });
}

// Unsigned decimal; a uint16_t as a uint32_t.
template <typename Line>
constexpr void TextOf(Line& line, std::uint32_t value) {
  line.Piece(kDecimalRoom, [value](char* out) { return DecimalText(out, value); });
}

template <typename Line>
constexpr void TextOf(Line& line, std::uint16_t value) {
  TextOf(line, std::uint32_t{value});
}

// Signed decimal; an int16_t as an int32_t.
template <typename Line>
constexpr void TextOf(Line& line, std::int32_t value) {
  line.Piece(kSignedDecimalRoom, [value](char* out) { return DecimalText(out, value); });
}

template <typename Line>
constexpr void TextOf(Line& line, std::int16_t value) {
  TextOf(line, std::int32_t{value});
}

// General notation with 6 significant digits ("%g").
template <typename Line>
constexpr void TextOf(Line& line, float value) {
  line.Piece(kFloatRoom, [value](char* out) { return FloatText(out, value); });
}

// Lowercase hexadecimal without prefix or leading zeros: offsets in anchors
// and links, animation ids.
template <typename Line>
constexpr void TextOf(Line& line, Hex number) {
  line.Piece(kHexadecimalRoom, [number](char* out) { return HexadecimalText(out, number.value); });
}

// The words of a group line: each as Hex, then " ".
template <typename Line, typename Word, std::size_t N>
constexpr void TextOf(Line& line, const GroupWords<Word, N>& group) {
  for (Word word : group.words) Put(line, Hex{word}, " ");
}

// A byte from the file: '&', '<' and '>' as character references, every
// other byte as it is (kFileByteTexts, the one escape table). All 8 bytes of
// the byte's text are copied; the length keeps the text.
template <typename Line>
constexpr void TextOf(Line& line, FileByte byte) {
  line.Piece(sizeof(FileByteText), [byte](char* out) {
    const FileByteText& text = kFileByteTexts[static_cast<std::uint8_t>(byte.value)];
    std::memcpy(out, &text, sizeof text);
    return out + text.size;
  });
}

// Its four characters in reading order, as FileBytes.
template <typename Line>
constexpr void TextOf(Line& line, Tag tag) {
  for (char c : NameOf(tag).chars) Put(line, FileByte{c});
}

// The float compounds: their writers below.
template <typename Line>
constexpr void TextOf(Line& line, const Vec2& vector) {
  WriteVec2(line, vector);
}

template <typename Line>
constexpr void TextOf(Line& line, const Vec3& vector) {
  WriteVec3(line, vector);
}

template <typename Line>
constexpr void TextOf(Line& line, const Quad& quad) {
  WriteQuad(line, quad);
}

template <typename Line>
constexpr void TextOf(Line& line, const Matrix& matrix) {
  WriteMatrix(line, matrix);
}

template <typename Line>
constexpr void TextOf(Line& line, const Bounds& bounds) {
  WriteBounds(line, bounds);
}

template <typename Line>
constexpr void TextOf(Line& line, const Reference& reference) {
  Put(line, " [", reference.count, "]:</b> <a href='#i_", reference.index, "'>#", reference.index,
      "</a></br>");
}

template <typename Line>
constexpr void TextOf(Line& line, const AnimationReference& reference) {
  Put(line, "<b> [Flags: ", reference.flags, ", AnimFlags: ", reference.animFlags,
      "] </b> <a href='#id_", Hex{reference.animId}, "'>#", Hex{reference.animId}, "</a></br>");
}

// The compound float texts.

// "(", a, ", ", b, ")"
template <typename Line>
constexpr Line& WriteVec2(Line& line, const Vec2& vector) {
  Put(line, "(", vector.a, ", ", vector.b, ")");
  return line;
}

// "(", x, ", ", y, ", ", z, ")"
template <typename Line>
constexpr Line& WriteVec3(Line& line, const Vec3& vector) {
  Put(line, "(", vector.x, ", ", vector.y, ", ", vector.z, ")");
  return line;
}

// The fourth stored float first: "(", q3, ", ", q0, ", ", q1, ", ", q2, ")"
template <typename Line>
constexpr Line& WriteQuad(Line& line, const Quad& quad) {
  Put(line, "(", quad.q3, ", ", quad.q0, ", ", quad.q1, ", ", quad.q2, ")");
  return line;
}

// "[(m0, m1, m2, m3), (m4, ...), (m8, ...), (m12, ..., m15)]"
template <typename Line>
constexpr Line& WriteMatrix(Line& line, const Matrix& matrix) {
  Put(line, "[(");
  for (std::size_t row = 0; row != 4; ++row) {
    const float* m = matrix.m + 4 * row;
    if (row != 0) Put(line, "), (");
    Put(line, m[0], ", ", m[1], ", ", m[2], ", ", m[3]);
  }
  Put(line, ")]");
  return line;
}

// "[(p0, p1, p2) - (p3, p4, p5), r]"
template <typename Line>
constexpr Line& WriteBounds(Line& line, const Bounds& bounds) {
  Put(line, "[", bounds.first, " - ", bounds.second, ", ", bounds.r, "]");
  return line;
}

// Adds up the room of the pieces put to it, writing nothing.
struct RoomCount {
  std::size_t room = 0;
  template <typename Text>
  constexpr void Piece(std::size_t pieceRoom, const Text&) {
    room += pieceRoom;
  }
};

// The most room that the text of a Value can need.
template <typename Value>
inline constexpr std::size_t kTextRoom = [] {
  RoomCount count;
  const Value value{};
  TextOf(count, value);
  return count.room;
}();

// The lines.

// The values as one line, within one reservation of the room they can need.
template <typename... Values>
void WriteLine(Output& output, const Values&... values) {
  Output::Line<(kTextRoom<Values> + ...)> line(output);
  Put(line, values...);
}

// Each element followed by `after`, in runs of as many elements as one
// reservation holds, each run one line.
template <typename Element, typename... After>
void WriteEach(Output& output, std::span<const Element> elements, const After&... after) {
  constexpr std::size_t kRoom = (kTextRoom<Element> + ... + kTextRoom<After>);
  constexpr std::size_t kRun = Output::kMaxReserve / kRoom;
  static_assert(kRun >= 1, "a run holds at least one element");
  for (std::size_t i = 0; i != elements.size();) {
    const std::size_t end = std::min(elements.size(), i + kRun);
    Output::Line<kRun * kRoom> line(output);
    for (; i != end; ++i) Put(line, elements[i], after...);
  }
}

// The values that a field line shows: the numbers of the records and the
// float compounds. A reference has its own line, and so has the fixed run
// of words of a group.
template <typename Value>
concept FieldValue = std::is_same_v<Value, std::uint32_t> || std::is_same_v<Value, std::int32_t> ||
    std::is_same_v<Value, std::uint16_t> || std::is_same_v<Value, std::int16_t> ||
    std::is_same_v<Value, float> || std::is_same_v<Value, Vec3> || std::is_same_v<Value, Quad> ||
    std::is_same_v<Value, Matrix> || std::is_same_v<Value, Bounds>;

// "<b>label = </b>value</br>"
template <std::size_t N, FieldValue Value>
void FieldLine(ReportDriver& report, const char (&label)[N], const Value& value) {
  WriteLine(report.output, "<b>", label, " = </b>", value, "</br>");
}

// "<b>label = {</b>" and each word in hexadecimal followed by a blank, then
// "}</br>".
template <std::size_t N, typename Word, std::size_t Count>
void GroupLine(ReportDriver& report, const char (&label)[N], const Word (&words)[Count]) {
  WriteLine(report.output, "<b>", label, " = {</b>", GroupWords<Word, Count>{std::to_array(words)},
            "}</br>");
}

// "<b>label = </b>" and the reference line.
template <std::size_t N>
void ReferenceLine(ReportDriver& report, const char (&label)[N], const Reference& reference) {
  WriteLine(report.output, "<b>", label, " = </b>");
  report.WriteReference(reference);
}

// "<b>label = </b>" and the animation reference line.
template <std::size_t N>
void AnimationReferenceLine(ReportDriver& report, const char (&label)[N],
                            const AnimationReference& reference) {
  WriteLine(report.output, "<b>", label, " = </b>");
  report.WriteAnimationReference(reference);
}

// The element that an array line's label names by index: the one just past
// `array` inside `record`, read from the record's own bytes, or 0 where that
// place lies past the end of the record.
template <typename Record, typename Element, std::size_t N>
Element ElementAfter(const Record& record, const Element (&array)[N]) {
  const auto* base = reinterpret_cast<const std::byte*>(&record);
  const auto offset = std::size_t(reinterpret_cast<const std::byte*>(array + N) - base);
  Element element{};
  if (offset + sizeof(Element) <= sizeof(Record))
    std::memcpy(&element, base + offset, sizeof element);
  return element;
}

}  // namespace quorbel
