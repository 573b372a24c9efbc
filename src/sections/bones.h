// Records of the bone, attachment and event blocks, with their printers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "m3/container.h"
#include "m3/values.h"
#include "report/m3.h"

namespace quorbel {

// The order and widths of the fields are the stored layout. Each field falls on its natural
// alignment, so the 156 bytes hold no padding, and inserting, widening or moving a field shifts
// all that follow.
struct BoneRecord {
  std::uint32_t d1;
  Reference boneName;
  std::uint32_t flags;
  // This and s1 share four bytes, which puts the next field at 20, a multiple of 4.
  std::int16_t parentIndex;
  std::uint16_t s1;
  AnimationReference translationAnimation;
  Vec3 translation;
  std::uint32_t d2[4];
  AnimationReference rotationAnimation;
  Quad rotation;
  std::uint32_t d3[3];
  float f1;
  std::uint32_t d4;
  AnimationReference scaleAnimation;
  Vec3 scale;
  Vec3 v1;
  std::uint32_t d5[6];
};

// Sizes 4 + 8 + 4 give the 16 bytes of one record.
struct AttRecord {
  std::int32_t d1;
  Reference attachmentName;
  std::int32_t boneIndex;
};

// The reference and s1 take 8 bytes each, so the matrix starts at 16; its sixteen floats take 64
// bytes, which puts d1 at 80.
struct EvntRecord {
  Reference eventName;
  std::int16_t s1[4];
  Matrix matrix;
  std::int32_t d1[4];
};

// These stop the build when a field moves. For example, translation at 28 with its three floats
// must put d2 at 28 + 12 = 40.
static_assert(sizeof(BoneRecord) == 156);
static_assert(offsetof(BoneRecord, boneName) == 4);
static_assert(offsetof(BoneRecord, flags) == 12);
static_assert(offsetof(BoneRecord, parentIndex) == 16);
static_assert(offsetof(BoneRecord, s1) == 18);
static_assert(offsetof(BoneRecord, translationAnimation) == 20);
static_assert(offsetof(BoneRecord, translation) == 28);
static_assert(offsetof(BoneRecord, d2) == 40);
static_assert(offsetof(BoneRecord, rotationAnimation) == 56);
static_assert(offsetof(BoneRecord, rotation) == 64);
static_assert(offsetof(BoneRecord, d3) == 80);
static_assert(offsetof(BoneRecord, f1) == 92);
static_assert(offsetof(BoneRecord, d4) == 96);
static_assert(offsetof(BoneRecord, scaleAnimation) == 100);
static_assert(offsetof(BoneRecord, scale) == 108);
static_assert(offsetof(BoneRecord, v1) == 120);
static_assert(offsetof(BoneRecord, d5) == 132);

// The first field has no check of its own, since it is at offset 0 in any standard-layout struct.
static_assert(sizeof(AttRecord) == 16);
static_assert(offsetof(AttRecord, attachmentName) == 4);
static_assert(offsetof(AttRecord, boneIndex) == 12);

static_assert(sizeof(EvntRecord) == 96);
static_assert(offsetof(EvntRecord, s1) == 8);
static_assert(offsetof(EvntRecord, matrix) == 16);
static_assert(offsetof(EvntRecord, d1) == 80);

void WriteBoneRecord(const BoneRecord& r, M3& m3);
void WriteAttRecord(const AttRecord& r, M3& m3);
void WriteEvntRecord(const EvntRecord& r, M3& m3);

}  // namespace quorbel
