// Uses of the report's forms and of a record layout, each right as it
// stands. Built with one of the MISUSE_ macros defined, it adds one mistake
// that must not compile; built with none, it must compile, so that a
// broken setup cannot pass for a refused mistake.
#include <cstdint>
#include <span>

#include "m3/container.h"
#include "m3/values.h"
#include "report/forms.h"
#include "report/record_layout.h"

namespace quorbel {

// A value whose text may take the whole of one reservation.
struct Widest {};

template <typename Line>
constexpr void TextOf(Line& line, Widest) {
  line.Piece(Output::kMaxReserve, [](char* out) { return out; });
}

// A record layout whose offsets, size and forms hold.
#define RIGHT_FIELDS(FIELD)               \
  FIELD(0, Scalar, std::uint32_t, a, "a") \
  FIELD(4, Reference, Reference, b, "b")  \
  FIELD(12, Group, std::uint16_t[2], c, "c")
QUORBEL_RECORD(Right, 16, RIGHT_FIELDS)

#if defined(MISUSE_WRONG_OFFSET_IN_LAYOUT)
#define WRONG_FIELDS(FIELD)               \
  FIELD(0, Scalar, std::uint32_t, a, "a") \
  FIELD(8, Reference, Reference, b, "b")
QUORBEL_RECORD(Wrong, 12, WRONG_FIELDS)
#elif defined(MISUSE_WRONG_SIZE_IN_LAYOUT)
#define WRONG_FIELDS(FIELD)               \
  FIELD(0, Scalar, std::uint32_t, a, "a") \
  FIELD(4, Reference, Reference, b, "b")
QUORBEL_RECORD(Wrong, 16, WRONG_FIELDS)
#elif defined(MISUSE_REFERENCE_AS_SCALAR_IN_LAYOUT)
#define WRONG_FIELDS(FIELD)               \
  FIELD(0, Scalar, std::uint32_t, a, "a") \
  FIELD(4, Scalar, Reference, b, "b")
QUORBEL_RECORD(Wrong, 12, WRONG_FIELDS)
#endif

void Uses(ReportDriver& report, const Reference& reference, const AnimationReference& animation,
          std::span<const float> floats) {
  const std::uint32_t words[2] = {1, 2};
  FieldLine(report, "u32", std::uint32_t{1});
  FieldLine(report, "i32", std::int32_t{-1});
  FieldLine(report, "u16", std::uint16_t{1});
  FieldLine(report, "i16", std::int16_t{-1});
  FieldLine(report, "f32", 0.5f);
  FieldLine(report, "vector", Vec3{});
  FieldLine(report, "quad", Quad{});
  FieldLine(report, "matrix", Matrix{});
  FieldLine(report, "bounds", Bounds{});
  GroupLine(report, "words", words);
  ReferenceLine(report, "reference", reference);
  AnimationReferenceLine(report, "animation", animation);
  WriteLine(report.output, "text", Hex{1}, FileByte{'a'}, MakeTag("MD33"));
  WriteEach(report.output, floats, ", ");
  WriteEach(report.output, std::span<const Widest>{});

#if defined(MISUSE_REFERENCE_IN_FIELD_LINE)
  FieldLine(report, "reference", reference);
#elif defined(MISUSE_ANIMATION_REFERENCE_IN_FIELD_LINE)
  FieldLine(report, "animation", animation);
#elif defined(MISUSE_GROUP_IN_FIELD_LINE)
  FieldLine(report, "words", words);
#elif defined(MISUSE_GROUP_IN_LINE)
  WriteLine(report.output, "words", words);
#elif defined(MISUSE_BOOL_IN_FIELD_LINE)
  FieldLine(report, "flag", true);
#elif defined(MISUSE_BOOL_IN_LINE)
  WriteLine(report.output, false);
#elif defined(MISUSE_CHAR_IN_LINE)
  WriteLine(report.output, 'c');
#elif defined(MISUSE_BYTE_IN_FIELD_LINE)
  FieldLine(report, "byte", std::uint8_t{1});
#elif defined(MISUSE_SIGNED_BYTE_IN_LINE)
  WriteLine(report.output, std::int8_t{1});
#elif defined(MISUSE_WIDE_NUMBER_IN_LINE)
  WriteLine(report.output, std::uint64_t{1});
#elif defined(MISUSE_FLOAT_ARRAY_IN_GROUP_LINE)
  const float pair[2] = {};
  GroupLine(report, "floats", pair);
#elif defined(MISUSE_BYTE_ARRAY_IN_GROUP_LINE)
  const std::uint8_t bytes[2] = {};
  GroupLine(report, "bytes", bytes);
#elif defined(MISUSE_RUN_WITHOUT_ROOM)
  WriteEach(report.output, std::span<const Widest>{}, ", ");
#endif
}

}  // namespace quorbel
