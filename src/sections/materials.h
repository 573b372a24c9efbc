// Records of the material blocks: material groups, materials and layers.
#pragma once

#include <cstdint>

#include "m3/container.h"
#include "m3/values.h"
#include "report/record_layout.h"
#include "report/section_shapes.h"
#include "report/tag_handler.h"

namespace quorbel {

// clang-format off
// offset, form, type, member, label (report/record_layout.h)
#define QUORBEL_MATM_FIELDS(FIELD)                                \
  FIELD(0, Scalar, std::uint32_t, size, "Size")                   \
  FIELD(4, Scalar, std::uint32_t, materialIndex, "MaterialIndex")
// Two 4-byte values make up this record; the two after it are longer and easier to break. In the
// material record, 13 references of 8 bytes run from 48 to 152, and 15 values of 4 bytes end it at
// 212. In the layer record, the ElementAfter labels repeat the array size by hand, so
// std::uint32_t[6] and "d2[6]" have to change together. Its d5 and d17 are signed while the other
// d members are unsigned: stored bits 0xFFFFFFFF are -1 in d5 but 4294967295 in d3. Two floats
// from 344 end it at 352.
QUORBEL_RECORD(Matm, 8, QUORBEL_MATM_FIELDS)

#define QUORBEL_MAT_FIELDS(FIELD)                                  \
  FIELD(0, Reference, Reference, materialName, "MaterialNameCHAR") \
  FIELD(8, Group, std::uint32_t[8], d1, "d1")                      \
  FIELD(40, Scalar, float, x, "x")                                 \
  FIELD(44, Scalar, float, y, "y")                                 \
  FIELD(48, ReferenceArray, Reference[13], layers, "Layers[i]")    \
  FIELD(152, Group, std::uint32_t[15], d2, "d2")
QUORBEL_RECORD(Mat, 212, QUORBEL_MAT_FIELDS)

#define QUORBEL_LAYR_FIELDS(FIELD)                                 \
  FIELD(0, Scalar, std::uint32_t, d1, "d1")                        \
  FIELD(4, Reference, Reference, layerName, "LayerNameCHAR")       \
  FIELD(12, AnimationReference, AnimationReference, ar1, "ar1")    \
  FIELD(20, ElementAfter, std::uint32_t[6], d2, "d2[6]")           \
  FIELD(44, AnimationReference, AnimationReference, ar2, "ar2")    \
  FIELD(52, ElementAfter, float[2], f1, "f1[2]")                   \
  FIELD(60, Scalar, std::uint32_t, d3, "d3")                       \
  FIELD(64, AnimationReference, AnimationReference, ar3, "ar3")    \
  FIELD(72, ElementAfter, std::uint32_t[4], d4, "d4[4]")           \
  FIELD(88, Scalar, std::int32_t, d5, "d5")                        \
  FIELD(92, ElementAfter, std::uint32_t[5], d6, "d6[5]")           \
  FIELD(112, AnimationReference, AnimationReference, ar4, "ar4")   \
  FIELD(120, ElementAfter, std::uint32_t[3], d7, "d7[3]")          \
  FIELD(132, AnimationReference, AnimationReference, ar5, "ar5")   \
  FIELD(140, ElementAfter, std::uint32_t[5], d8, "d8[5]")          \
  FIELD(160, AnimationReference, AnimationReference, ar6, "ar6")   \
  FIELD(168, ElementAfter, std::uint32_t[2], d9, "d9[2]")          \
  FIELD(176, AnimationReference, AnimationReference, ar7, "ar7")   \
  FIELD(184, ElementAfter, float[2], f2, "f2[2]")                  \
  FIELD(192, ElementAfter, std::uint32_t[3], d10, "d10[3]")        \
  FIELD(204, AnimationReference, AnimationReference, ar8, "ar8")   \
  FIELD(212, Scalar, float, f3, "f3")                              \
  FIELD(216, Scalar, std::uint32_t, d11, "d11")                    \
  FIELD(220, Scalar, float, f4, "f4")                              \
  FIELD(224, ElementAfter, std::uint32_t[4], d12, "d12[4]")        \
  FIELD(240, AnimationReference, AnimationReference, ar9, "ar9")   \
  FIELD(248, ElementAfter, float[4], f5, "f5[4]")                  \
  FIELD(264, Scalar, std::uint32_t, d13, "d13")                    \
  FIELD(268, AnimationReference, AnimationReference, ar10, "ar10") \
  FIELD(276, ElementAfter, std::uint32_t[3], d14, "d14[3]")        \
  FIELD(288, AnimationReference, AnimationReference, ar11, "ar11") \
  FIELD(296, ElementAfter, float[2], f6, "f6[2]")                  \
  FIELD(304, Scalar, std::uint32_t, d15, "d15")                    \
  FIELD(308, AnimationReference, AnimationReference, ar12, "ar12") \
  FIELD(316, ElementAfter, float[2], f7, "f7[2]")                  \
  FIELD(324, Scalar, std::uint32_t, d16, "d16")                    \
  FIELD(328, Scalar, std::int32_t, d17, "d17")                     \
  FIELD(332, Scalar, std::uint32_t, d18, "d18")                    \
  FIELD(336, Scalar, float, f8, "f8")                              \
  FIELD(340, Scalar, std::uint32_t, d19, "d19")                    \
  FIELD(344, ElementAfter, float[2], f9, "f9[2]")
QUORBEL_RECORD(Layr, 352, QUORBEL_LAYR_FIELDS)

// name, handler, section, labels (report/tag_handler.h)
#define QUORBEL_MATERIAL_TAGS(TAG)                       \
  TAG("MATM", Matm, RecordArraySection<WriteMatmRecord>) \
  TAG("MAT_", Mat, RecordArraySection<WriteMatRecord>)   \
  TAG("LAYR", Layr, RecordArraySection<WriteLayrRecord>)
QUORBEL_MATERIAL_TAGS(QUORBEL_DECLARE_TAG_HANDLER)
// clang-format on

}  // namespace quorbel
