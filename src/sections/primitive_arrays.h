// Blocks that are plain arrays of one primitive element, each shown on one
// line, and CHAR text.
#pragma once

#include <cstdint>

#include "m3/values.h"
#include "report/section_shapes.h"
#include "report/tag_handler.h"

namespace quorbel {

// clang-format off
// name, handler, section, labels (report/tag_handler.h)
#define QUORBEL_PRIMITIVE_ARRAY_TAGS(TAG)       \
  TAG("CHAR", Char, TextSection)                \
  TAG("U8__", U8, ArraySection<FileByte>)       \
  TAG("U16_", U16, ArraySection<std::uint16_t>) \
  TAG("I32_", I32, ArraySection<std::int32_t>)  \
  TAG("U32_", U32, ArraySection<std::uint32_t>) \
  TAG("REAL", Real, ArraySection<float>)        \
  TAG("VEC2", Vec2, ArraySection<Vec2>)         \
  TAG("VEC3", Vec3, ArraySection<Vec3>)         \
  TAG("VEC4", Vec4, ArraySection<Quad>)         \
  TAG("QUAT", Quat, ArraySection<Quad>)         \
  TAG("IREF", Iref, ArraySection<Matrix>)       \
  TAG("BNDS", Bnds, ArraySection<Bounds>)
QUORBEL_PRIMITIVE_ARRAY_TAGS(QUORBEL_DECLARE_TAG_HANDLER)
// clang-format on

}  // namespace quorbel
