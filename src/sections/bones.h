// Records of the bone, attachment and event blocks.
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
#define QUORBEL_BONE_FIELDS(FIELD)                                                                \
  FIELD(0, Scalar, std::uint32_t, d1, "d1")                                                       \
  FIELD(4, Reference, Reference, boneName, "BoneNameCHAR")                                        \
  FIELD(12, Scalar, std::uint32_t, flags, "Flags")                                                \
  FIELD(16, Scalar, std::int16_t, parentIndex, "ParentIndex")                                     \
  FIELD(18, Scalar, std::uint16_t, s1, "s1")                                                      \
  FIELD(20, AnimationReference, AnimationReference, translationAnimation, "TranslationAnimation") \
  FIELD(28, Scalar, Vec3, translation, "Translation")                                             \
  FIELD(40, Group, std::uint32_t[4], d2, "d2")                                                    \
  FIELD(56, AnimationReference, AnimationReference, rotationAnimation, "RotationAnimation")       \
  FIELD(64, Scalar, Quad, rotation, "Rotation")                                                   \
  FIELD(80, Group, std::uint32_t[3], d3, "d3")                                                    \
  FIELD(92, Scalar, float, f1, "f1")                                                              \
  FIELD(96, Scalar, std::uint32_t, d4, "d4")                                                      \
  FIELD(100, AnimationReference, AnimationReference, scaleAnimation, "ScaleAnimation")            \
  FIELD(108, Scalar, Vec3, scale, "Scale")                                                        \
  FIELD(120, Scalar, Vec3, v1, "v1")                                                              \
  FIELD(132, Group, std::uint32_t[6], d5, "d5")
// Each field starts where the one before it ends, and the last ends at the record's size, so
// widening a field moves all later offsets and the size. The animated values show the steps:
// translationAnimation at 20 takes 8 bytes, translation at 28 takes three floats and ends at 40;
// rotation runs from 64 to 80, scale from 108 to 120. The six values of d5 close the record: 132 +
// 24 = 156. Signedness matters too: stored bits 0xFFFF are -1 in parentIndex but 65535 in s1
// beside it. In the event record, the count inside a label repeats the array's size by hand.
QUORBEL_RECORD(Bone, 156, QUORBEL_BONE_FIELDS)

#define QUORBEL_ATT_FIELDS(FIELD)                                      \
  FIELD(0, Scalar, std::int32_t, d1, "d1")                             \
  FIELD(4, Reference, Reference, attachmentName, "AttachmentNameCHAR") \
  FIELD(12, Scalar, std::int32_t, boneIndex, "BoneIndex")
QUORBEL_RECORD(Att, 16, QUORBEL_ATT_FIELDS)

#define QUORBEL_EVNT_FIELDS(FIELD)                           \
  FIELD(0, Reference, Reference, eventName, "EventNameCHAR") \
  FIELD(8, ElementAfter, std::int16_t[4], s1, "s1[4]")       \
  FIELD(16, Scalar, Matrix, matrix, "Matrix")                \
  FIELD(80, ElementAfter, std::int32_t[4], d1, "d1 [4]")
QUORBEL_RECORD(Evnt, 96, QUORBEL_EVNT_FIELDS)

// name, handler, section, labels (report/tag_handler.h)
#define QUORBEL_BONE_TAGS(TAG)                           \
  TAG("BONE", Bone, RecordArraySection<WriteBoneRecord>) \
  TAG("ATT_", Att, RecordArraySection<WriteAttRecord>)   \
  TAG("EVNT", Evnt, RecordArraySection<WriteEvntRecord>)
QUORBEL_BONE_TAGS(QUORBEL_DECLARE_TAG_HANDLER)
// clang-format on

}  // namespace quorbel
