// Records of the geometry blocks: divisions, regions, batches and mesh
// sections, with their printers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "m3/container.h"
#include "m3/values.h"
#include "report/m3.h"

namespace quorbel {

// Four references of 8 bytes and one 4-byte value make 36 bytes. That is a multiple of the 4-byte
// alignment, so records follow each other without gaps.
struct DivRecord {
  Reference faces;
  Reference regions;
  Reference materials;
  Reference msec;
  std::uint32_t unk;
};

struct RegnRecord {
  std::uint32_t d1;
  std::uint16_t vertexStart;
  std::uint16_t vertexCount;
  std::uint32_t indexStart;
  std::uint32_t indexCount;
  std::uint16_t maxBoneSize;
  std::uint16_t boneStart;
  std::uint16_t boneCount;
  // Three values from byte 22 fill the record to 28, which leaves no hidden padding at the end.
  std::uint16_t s1[3];
};

struct BatRecord {
  std::uint32_t d1;
  std::uint16_t regionIndex;
  std::uint16_t s1[2];
  std::uint16_t materialIndex;
  std::uint16_t s2;
  // The fields before end at byte 14, and alignment would round the size up to 16 anyway. Naming
  // the two bytes makes them part of the declared layout, so their offset can be checked.
  std::uint8_t unshown[2];
};

struct MsecRecord {
  std::uint32_t d1;
  AnimationReference boundsAnimation;
  // Two vectors of 12 bytes run from 12 to 36, where d2 starts.
  Vec3 ext1[2];
  std::uint32_t d2[8];
};

static_assert(sizeof(DivRecord) == 36);
static_assert(offsetof(DivRecord, regions) == 8);
static_assert(offsetof(DivRecord, materials) == 16);
static_assert(offsetof(DivRecord, msec) == 24);
static_assert(offsetof(DivRecord, unk) == 32);

// The size alone would miss fields of equal width that trade places: swapping indexStart and
// indexCount still gives 28 bytes, but fails the checks on 8 and 12.
static_assert(sizeof(RegnRecord) == 28);
static_assert(offsetof(RegnRecord, vertexStart) == 4);
static_assert(offsetof(RegnRecord, vertexCount) == 6);
static_assert(offsetof(RegnRecord, indexStart) == 8);
static_assert(offsetof(RegnRecord, indexCount) == 12);
static_assert(offsetof(RegnRecord, maxBoneSize) == 16);
static_assert(offsetof(RegnRecord, boneStart) == 18);
static_assert(offsetof(RegnRecord, boneCount) == 20);
static_assert(offsetof(RegnRecord, s1) == 22);

static_assert(sizeof(BatRecord) == 16);
static_assert(offsetof(BatRecord, regionIndex) == 4);
static_assert(offsetof(BatRecord, s1) == 6);
static_assert(offsetof(BatRecord, materialIndex) == 10);
static_assert(offsetof(BatRecord, s2) == 12);
static_assert(offsetof(BatRecord, unshown) == 14);

// Sizes 4 + 8 + 24 + 32 add up to 68.
static_assert(sizeof(MsecRecord) == 68);
static_assert(offsetof(MsecRecord, boundsAnimation) == 4);
static_assert(offsetof(MsecRecord, ext1) == 12);
static_assert(offsetof(MsecRecord, d2) == 36);

void WriteDivRecord(const DivRecord& r, M3& m3);
void WriteRegnRecord(const RegnRecord& r, M3& m3);
void WriteBatRecord(const BatRecord& r, M3& m3);
void WriteMsecRecord(const MsecRecord& r, M3& m3);

}  // namespace quorbel
