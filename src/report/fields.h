// The shared forms of the report: field line, group line, reference lines,
// and the texts of tags, vectors, quads, matrices and bounds records. Every
// record printer writes its fields through these, so that each form is
// decided here alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "m3/container.h"
#include "m3/values.h"
#include "report/m3.h"
#include "report/output.h"

namespace quorbel {

// The tag text form: its four characters in reading order, with '&', '<'
// and '>' as character references.
inline Output& WriteTag(Output& output, Tag tag) {
  for (char c : NameOf(tag).chars) output.EscapedChar(c);
  return output;
}

// "(", a, ", ", b, ")"
Output& WriteVec2(Output& output, const Vec2& vector);
// "(", x, ", ", y, ", ", z, ")"
Output& WriteVec3(Output& output, const Vec3& vector);
// The fourth stored float first: "(", q3, ", ", q0, ", ", q1, ", ", q2, ")"
Output& WriteQuad(Output& output, const Quad& quad);
// "[(m0, m1, m2, m3), (m4, ...), (m8, ...), (m12, ..., m15)]"
Output& WriteMatrix(Output& output, const Matrix& matrix);
// "[(p0, p1, p2) - (p3, p4, p5), r]"
Output& WriteBounds(Output& output, const Bounds& bounds);

// The text of one value in a field line, by its stored type.
inline void WriteValue(Output& output, std::uint32_t value) { output.Decimal(value); }
inline void WriteValue(Output& output, std::int32_t value) { output.Decimal(value); }
inline void WriteValue(Output& output, std::uint16_t value) { output.Decimal(std::uint32_t(value)); }
inline void WriteValue(Output& output, std::int16_t value) { output.Decimal(std::int32_t(value)); }
inline void WriteValue(Output& output, float value) { output.Float(value); }
inline void WriteValue(Output& output, const Vec2& value) { WriteVec2(output, value); }
inline void WriteValue(Output& output, const Vec3& value) { WriteVec3(output, value); }
inline void WriteValue(Output& output, const Quad& value) { WriteQuad(output, value); }
inline void WriteValue(Output& output, const Matrix& value) { WriteMatrix(output, value); }
inline void WriteValue(Output& output, const Bounds& value) { WriteBounds(output, value); }

// WriteValue as a function object, for the array sections.
struct ValueText {
  template <typename Value>
  void operator()(Output& output, const Value& value) const {
    WriteValue(output, value);
  }
};

inline void WriteLabel(Output& output, std::string_view label) {
  output.Text("<b>");
  output.Text(label);
  output.Text(" = </b>");
}

// "<b>label = </b>value</br>"
template <typename Value>
void FieldLine(M3& m3, std::string_view label, const Value& value) {
  WriteLabel(m3.output, label);
  WriteValue(m3.output, value);
  m3.output.Text("</br>");
}

// "<b>label = {</b>" and each word in hexadecimal followed by a blank, then
// "}</br>".
template <typename Word, std::size_t N>
void GroupLine(M3& m3, std::string_view label, const Word (&words)[N]) {
  static_assert(std::is_same_v<Word, std::uint32_t> || std::is_same_v<Word, std::uint16_t>);
  m3.output.Text("<b>");
  m3.output.Text(label);
  m3.output.Text(" = {</b>");
  for (Word word : words) {
    m3.output.Hexadecimal(std::uint32_t(word));
    m3.output.Char(' ');
  }
  m3.output.Text("}</br>");
}

// "<b>label = </b>" and the reference line.
inline void ReferenceLine(M3& m3, std::string_view label, const Reference& reference) {
  WriteLabel(m3.output, label);
  m3.WriteReference(reference);
}

// "<b>label = </b>" and the animation reference line.
inline void AnimationReferenceLine(M3& m3, std::string_view label,
                                   const AnimationReference& reference) {
  WriteLabel(m3.output, label);
  m3.WriteAnimationReference(reference);
}

// The element that an array line's label names by index: the one just past
// `array` inside `record`, read from the record's own bytes, or 0 where that
// place lies past the end of the record.
template <typename Record, typename Element, std::size_t N>
Element ElementAfter(const Record& record, const Element (&array)[N]) {
  const auto* base = reinterpret_cast<const std::byte*>(&record);
  const auto offset = std::size_t(reinterpret_cast<const std::byte*>(array + N) - base);
  Element element{};
  if (offset + sizeof(Element) <= sizeof(Record)) std::memcpy(&element, base + offset, sizeof element);
  return element;
}

}  // namespace quorbel
