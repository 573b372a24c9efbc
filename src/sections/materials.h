// Records of the material blocks: material groups, materials and layers,
// with their printers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "m3/container.h"
#include "report/m3.h"

namespace quorbel {

// Two 32-bit words without padding. The member order is the byte order in the block, so moving or
// widening a member makes the record misread the file.
struct MatmRecord {
  std::uint32_t size;
  std::uint32_t materialIndex;
};

// Packed end to end: 8 bytes of name reference, 32 of d1, 8 for the two floats, 104 of layers and
// 60 of d2 make 212.
struct MatRecord {
  Reference materialName;
  std::uint32_t d1[8];
  float x;
  float y;
  // Thirteen references of 8 bytes each, held in the record itself, so they fill bytes 48 to 151
  // whatever their values.
  Reference layers[13];
  std::uint32_t d2[15];
};

// The numbered members count separately by kind: d for integers, f for floats, ar for animation
// references. The number therefore gives no position across kinds: ar2 at 44 comes before f1 at
// 52.
struct LayrRecord {
  std::uint32_t d1;
  Reference layerName;
  AnimationReference ar1;
  std::uint32_t d2[6];
  AnimationReference ar2;
  float f1[2];
  std::uint32_t d3;
  AnimationReference ar3;
  std::uint32_t d4[4];
  // Signed, like d17, while the other d members are unsigned. Both kinds take 4 bytes, so the
  // assertions below cannot notice a changed sign.
  std::int32_t d5;
  std::uint32_t d6[5];
  AnimationReference ar4;
  std::uint32_t d7[3];
  AnimationReference ar5;
  std::uint32_t d8[5];
  AnimationReference ar6;
  std::uint32_t d9[2];
  AnimationReference ar7;
  float f2[2];
  std::uint32_t d10[3];
  AnimationReference ar8;
  float f3;
  std::uint32_t d11;
  float f4;
  std::uint32_t d12[4];
  AnimationReference ar9;
  float f5[4];
  std::uint32_t d13;
  AnimationReference ar10;
  std::uint32_t d14[3];
  AnimationReference ar11;
  float f6[2];
  std::uint32_t d15;
  AnimationReference ar12;
  float f7[2];
  std::uint32_t d16;
  std::int32_t d17;
  std::uint32_t d18;
  float f8;
  std::uint32_t d19;
  float f9[2];
};

static_assert(sizeof(MatmRecord) == 8);
static_assert(offsetof(MatmRecord, materialIndex) == 4);

// The size also fixes the tail: d2 starts at 152 and its 15 words end at 212, so no padding
// follows the last member.
static_assert(sizeof(MatRecord) == 212);
static_assert(offsetof(MatRecord, d1) == 8);
static_assert(offsetof(MatRecord, x) == 40);
static_assert(offsetof(MatRecord, y) == 44);
static_assert(offsetof(MatRecord, layers) == 48);
static_assert(offsetof(MatRecord, d2) == 152);

// Each offset is the one before it plus that member's size: d2 at 20 with 6 words puts ar2 at 44.
// A wrong array length thus fails at the next member, but swapping two types of equal size, such
// as float and uint32_t, still passes.
static_assert(sizeof(LayrRecord) == 352);
static_assert(offsetof(LayrRecord, layerName) == 4);
static_assert(offsetof(LayrRecord, ar1) == 12);
static_assert(offsetof(LayrRecord, d2) == 20);
static_assert(offsetof(LayrRecord, ar2) == 44);
static_assert(offsetof(LayrRecord, f1) == 52);
static_assert(offsetof(LayrRecord, d3) == 60);
static_assert(offsetof(LayrRecord, ar3) == 64);
static_assert(offsetof(LayrRecord, d4) == 72);
static_assert(offsetof(LayrRecord, d5) == 88);
static_assert(offsetof(LayrRecord, d6) == 92);
static_assert(offsetof(LayrRecord, ar4) == 112);
static_assert(offsetof(LayrRecord, d7) == 120);
static_assert(offsetof(LayrRecord, ar5) == 132);
static_assert(offsetof(LayrRecord, d8) == 140);
static_assert(offsetof(LayrRecord, ar6) == 160);
static_assert(offsetof(LayrRecord, d9) == 168);
static_assert(offsetof(LayrRecord, ar7) == 176);
static_assert(offsetof(LayrRecord, f2) == 184);
static_assert(offsetof(LayrRecord, d10) == 192);
static_assert(offsetof(LayrRecord, ar8) == 204);
static_assert(offsetof(LayrRecord, f3) == 212);
static_assert(offsetof(LayrRecord, d11) == 216);
static_assert(offsetof(LayrRecord, f4) == 220);
static_assert(offsetof(LayrRecord, d12) == 224);
static_assert(offsetof(LayrRecord, ar9) == 240);
static_assert(offsetof(LayrRecord, f5) == 248);
static_assert(offsetof(LayrRecord, d13) == 264);
static_assert(offsetof(LayrRecord, ar10) == 268);
static_assert(offsetof(LayrRecord, d14) == 276);
static_assert(offsetof(LayrRecord, ar11) == 288);
static_assert(offsetof(LayrRecord, f6) == 296);
static_assert(offsetof(LayrRecord, d15) == 304);
static_assert(offsetof(LayrRecord, ar12) == 308);
static_assert(offsetof(LayrRecord, f7) == 316);
static_assert(offsetof(LayrRecord, d16) == 324);
static_assert(offsetof(LayrRecord, d17) == 328);
static_assert(offsetof(LayrRecord, d18) == 332);
static_assert(offsetof(LayrRecord, f8) == 336);
static_assert(offsetof(LayrRecord, d19) == 340);
static_assert(offsetof(LayrRecord, f9) == 344);

void WriteMatmRecord(const MatmRecord& r, M3& m3);
void WriteMatRecord(const MatRecord& r, M3& m3);
void WriteLayrRecord(const LayrRecord& r, M3& m3);

}  // namespace quorbel
