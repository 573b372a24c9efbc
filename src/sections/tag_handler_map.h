// The program-wide table from a tag value to the handler of its blocks:
// every row of the sections' tag lists, sorted by tag value at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "report/tag_handler.h"
#include "sections/animation_data.h"
#include "sections/bones.h"
#include "sections/geometry.h"
#include "sections/header.h"
#include "sections/materials.h"
#include "sections/model.h"
#include "sections/primitive_arrays.h"
#include "sections/sequences.h"

namespace quorbel {

consteval auto BuildTagHandlerMap() {
  // clang-format off
  std::array table{
      QUORBEL_PRIMITIVE_ARRAY_TAGS(QUORBEL_TAG_REGISTRATION)
      QUORBEL_HEADER_TAGS(QUORBEL_TAG_REGISTRATION)
      QUORBEL_MODEL_TAGS(QUORBEL_TAG_REGISTRATION)
      QUORBEL_SEQUENCE_TAGS(QUORBEL_TAG_REGISTRATION)
      QUORBEL_ANIMATION_DATA_TAGS(QUORBEL_TAG_REGISTRATION)
      QUORBEL_GEOMETRY_TAGS(QUORBEL_TAG_REGISTRATION)
      QUORBEL_BONE_TAGS(QUORBEL_TAG_REGISTRATION)
      QUORBEL_MATERIAL_TAGS(QUORBEL_TAG_REGISTRATION)
  };
  // clang-format on
  // Sorted by insertion, which the standard library need not offer at
  // compile time.
  for (std::size_t i = 1; i < table.size(); ++i) {
    for (std::size_t j = i; j != 0 && table[j].tagValue < table[j - 1].tagValue; --j) {
      std::swap(table[j], table[j - 1]);
    }
  }
  return table;
}

inline constexpr auto TagHandlerMap = BuildTagHandlerMap();

static_assert(
    [] {
      for (std::size_t i = 1; i < TagHandlerMap.size(); ++i) {
        if (TagHandlerMap[i].tagValue == TagHandlerMap[i - 1].tagValue) return false;
      }
      return true;
    }(),
    "a tag is listed twice");

}  // namespace quorbel
