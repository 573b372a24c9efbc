// The shared forms of the report: field line, group line, reference lines,
// and the texts of tags, vectors, quads, matrices and bounds records. Every
// record printer writes its fields through these, so that each form is
// decided here alone. Each line is written straight into the writer's
// buffer within one reservation (Output::Reserve).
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
#include "report/value_text.h"

namespace quorbel {

// The tag text form: its four characters in reading order, with '&', '<'
// and '>' as character references.
inline Output& WriteTag(Output& output, Tag tag) {
  for (char c : NameOf(tag).chars) output.EscapedChar(c);
  return output;
}

// The text of one value by its stored type (value_text.h).
template <typename Value>
void WriteValue(Output& output, const Value& value) {
  output.Advance(ValueText(output.Reserve(TextRoom<Value>), value));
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

// ValueText as a function object, for the array sections.
struct ValueTextOf {
  template <typename Value>
  char* operator()(char* out, const Value& value) const {
    return ValueText(out, value);
  }
};

// Labels longer than this are written on their own, not within one
// reservation with the rest of their line.
inline constexpr std::size_t kLongLabel = 256;

// Writes "<b>", the label and `suffix`, and returns where the line goes on,
// with room for `room` more bytes there; the caller ends the line with
// output.Advance.
template <std::size_t N>
char* BeginLine(Output& output, std::string_view label, const char (&suffix)[N],
                std::size_t room) {
  if (label.size() > kLongLabel) [[unlikely]] {
    output.Text("<b>");
    output.Text(label);
    return LiteralText(output.Reserve(N + room), suffix);
  }
  char* out = LiteralText(output.Reserve(kLongLabel + N + 3 + room), "<b>");
  std::memcpy(out, label.data(), label.size());
  return LiteralText(out + label.size(), suffix);
}

inline void WriteLabel(Output& output, std::string_view label) {
  output.Advance(BeginLine(output, label, " = </b>", 0));
}

// "<b>label = </b>value</br>"
template <typename Value>
void FieldLine(M3& m3, std::string_view label, const Value& value) {
  char* out = BeginLine(m3.output, label, " = </b>", TextRoom<Value> + 8);
  m3.output.Advance(LiteralText(ValueText(out, value), "</br>"));
}

// "<b>label = {</b>" and each word in hexadecimal followed by a blank, then
// "}</br>".
template <typename Word, std::size_t N>
void GroupLine(M3& m3, std::string_view label, const Word (&words)[N]) {
  static_assert(std::is_same_v<Word, std::uint32_t> || std::is_same_v<Word, std::uint16_t>);
  constexpr std::size_t kRoom = N * 9 + kMaxNumberText + 8;
  static_assert(kLongLabel + 16 + kRoom <= Output::kMaxReserve);
  char* out = BeginLine(m3.output, label, " = {</b>", kRoom);
  for (Word word : words) {
    out = HexadecimalText(out, std::uint32_t(word));
    *out++ = ' ';
  }
  m3.output.Advance(LiteralText(out, "}</br>"));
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
