// Uses of the report's forms, each right as it stands. Built with one of
// the MISUSE_ macros defined, it adds one mistake that must not compile;
// built with none, it must compile, so that a broken setup cannot pass for
// a refused mistake.
#include <cstdint>
#include <span>

#include "m3/container.h"
#include "m3/values.h"
#include "report/forms.h"

namespace quorbel {

// A value whose text may take the whole of one reservation.
struct Widest {};

template <typename Line>
constexpr void TextOf(Line& line, Widest) {
  line.Piece(Output::kMaxReserve, [](char* out) { return out; });
}

void Uses(M3& m3, const Reference& reference, const AnimationReference& animation,
          std::span<const float> floats) {
  const std::uint32_t words[2] = {1, 2};
  FieldLine(m3, "u32", std::uint32_t{1});
  FieldLine(m3, "i32", std::int32_t{-1});
  FieldLine(m3, "u16", std::uint16_t{1});
  FieldLine(m3, "i16", std::int16_t{-1});
  FieldLine(m3, "f32", 0.5f);
  FieldLine(m3, "vector", Vec3{});
  FieldLine(m3, "quad", Quad{});
  FieldLine(m3, "matrix", Matrix{});
  FieldLine(m3, "bounds", Bounds{});
  GroupLine(m3, "words", words);
  ReferenceLine(m3, "reference", reference);
  AnimationReferenceLine(m3, "animation", animation);
  WriteLine(m3.output, "text", Hex{1}, FileByte{'a'}, MakeTag("MD33"));
  WriteEach(m3.output, floats, ", ");
  WriteEach(m3.output, std::span<const Widest>{});

#if defined(MISUSE_REFERENCE_IN_FIELD_LINE)
  FieldLine(m3, "reference", reference);
#elif defined(MISUSE_ANIMATION_REFERENCE_IN_FIELD_LINE)
  FieldLine(m3, "animation", animation);
#elif defined(MISUSE_GROUP_IN_FIELD_LINE)
  FieldLine(m3, "words", words);
#elif defined(MISUSE_GROUP_IN_LINE)
  WriteLine(m3.output, "words", words);
#elif defined(MISUSE_BOOL_IN_FIELD_LINE)
  FieldLine(m3, "flag", true);
#elif defined(MISUSE_BOOL_IN_LINE)
  WriteLine(m3.output, false);
#elif defined(MISUSE_CHAR_IN_LINE)
  WriteLine(m3.output, 'c');
#elif defined(MISUSE_BYTE_IN_FIELD_LINE)
  FieldLine(m3, "byte", std::uint8_t{1});
#elif defined(MISUSE_SIGNED_BYTE_IN_LINE)
  WriteLine(m3.output, std::int8_t{1});
#elif defined(MISUSE_WIDE_NUMBER_IN_LINE)
  WriteLine(m3.output, std::uint64_t{1});
#elif defined(MISUSE_FLOAT_ARRAY_IN_GROUP_LINE)
  const float pair[2] = {};
  GroupLine(m3, "floats", pair);
#elif defined(MISUSE_BYTE_ARRAY_IN_GROUP_LINE)
  const std::uint8_t bytes[2] = {};
  GroupLine(m3, "bytes", bytes);
#elif defined(MISUSE_RUN_WITHOUT_ROOM)
  WriteEach(m3.output, std::span<const Widest>{}, ", ");
#endif
}

}  // namespace quorbel
