// Records of the geometry blocks: divisions, regions, batches and mesh
// sections.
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
#define QUORBEL_DIV_FIELDS(FIELD)                            \
  FIELD(0, Reference, Reference, faces, "FacesU16")          \
  FIELD(8, Reference, Reference, regions, "RegionsREGN")     \
  FIELD(16, Reference, Reference, materials, "MaterialsBAT") \
  FIELD(24, Reference, Reference, msec, "MSEC")              \
  FIELD(32, Scalar, std::uint32_t, unk, "unk")
// Offsets and sizes are written out by hand and have to agree. Here four 8-byte references fill 0
// to 32, and unk ends the record at 36. In the region record, vertex start and count are 16 bits
// wide but index start and count are 32, so the two pairs take 4 and 8 bytes; three 16-bit values
// from 22 then end it at 28. The batch record needs its Hidden entry: the last shown field ends at
// 14, and the two hidden bytes bring it to 16. In the mesh section record, two Vec3 from 12 end at
// 36, and eight 4-byte values end at 68.
QUORBEL_RECORD(Div, 36, QUORBEL_DIV_FIELDS)

#define QUORBEL_REGN_FIELDS(FIELD)                             \
  FIELD(0, Scalar, std::uint32_t, d1, "d1")                    \
  FIELD(4, Scalar, std::uint16_t, vertexStart, "VertexStart")  \
  FIELD(6, Scalar, std::uint16_t, vertexCount, "VertexCount")  \
  FIELD(8, Scalar, std::uint32_t, indexStart, "IndexStart")    \
  FIELD(12, Scalar, std::uint32_t, indexCount, "IndexCount")   \
  FIELD(16, Scalar, std::uint16_t, maxBoneSize, "MaxBoneSize") \
  FIELD(18, Scalar, std::uint16_t, boneStart, "BoneStart")     \
  FIELD(20, Scalar, std::uint16_t, boneCount, "BoneCount")     \
  FIELD(22, Group, std::uint16_t[3], s1, "s1")
QUORBEL_RECORD(Regn, 28, QUORBEL_REGN_FIELDS)

#define QUORBEL_BAT_FIELDS(FIELD)                                  \
  FIELD(0, Scalar, std::uint32_t, d1, "d1")                        \
  FIELD(4, Scalar, std::uint16_t, regionIndex, "RegionIndex")      \
  FIELD(6, Group, std::uint16_t[2], s1, "s1")                      \
  FIELD(10, Scalar, std::uint16_t, materialIndex, "MaterialIndex") \
  FIELD(12, Scalar, std::uint16_t, s2, "s2")                       \
  FIELD(14, Hidden, std::uint8_t[2], unshown, "")
QUORBEL_RECORD(Bat, 16, QUORBEL_BAT_FIELDS)

#define QUORBEL_MSEC_FIELDS(FIELD)                                                     \
  FIELD(0, Scalar, std::uint32_t, d1, "d1")                                            \
  FIELD(4, AnimationReference, AnimationReference, boundsAnimation, "BoundsAnimation") \
  FIELD(12, ScalarArray, Vec3[2], ext1, "ext1")                                        \
  FIELD(36, Group, std::uint32_t[8], d2, "d2")
QUORBEL_RECORD(Msec, 68, QUORBEL_MSEC_FIELDS)

// name, handler, section, labels (report/tag_handler.h)
#define QUORBEL_GEOMETRY_TAGS(TAG)                       \
  TAG("DIV_", Div, RecordArraySection<WriteDivRecord>)   \
  TAG("REGN", Regn, RecordArraySection<WriteRegnRecord>) \
  TAG("BAT_", Bat, RecordArraySection<WriteBatRecord>)   \
  TAG("MSEC", Msec, RecordArraySection<WriteMsecRecord>)
QUORBEL_GEOMETRY_TAGS(QUORBEL_DECLARE_TAG_HANDLER)
// clang-format on

}  // namespace quorbel
