// The model record of a MODL block: the record from which the rest of the
// model's data is reached.
#pragma once

#include <cstddef>
#include <cstdint>

#include "m3/container.h"
#include "m3/values.h"
#include "report/m3.h"

namespace quorbel {

// The members follow the bytes of the block without gaps: 40 references of 8 bytes, 34 plain
// words, two boxes of 28 bytes and a matrix of 64 add up to 576. A new member in the middle would
// shift everything after it.
struct ModlRecord {
  Reference maxFilename;
  std::uint32_t version;
  Reference sequences;
  Reference sequencesStc;
  Reference sequencesStg;
  // The unknown arrays hold the words between known members; they must stay even where nobody
  // needs their values, because they keep the later members at their offsets.
  std::uint32_t unknown0[3];
  Reference sequencesSts;
  Reference bones;
  std::uint32_t unknown1;
  std::uint32_t flags;
  Reference vertices;
  Reference geometry;
  Reference boneLookup;
  // Takes 28 bytes, 96 to 123, so its size must stay that of the file's form; a change to the
  // shared Bounds type also moves unknown2 and all that follows.
  Bounds bounds;
  std::uint32_t unknown2[13];
  Reference attachments;
  Reference attachmentLookup;
  Reference lights;
  Reference shbx;
  Reference cameras;
  // The members unknownA to unknownD are lettered and are references, while unknown0 to unknown7
  // are numbered and are plain words.
  Reference unknownA;
  Reference materialGroups;
  Reference materials;
  Reference dis;
  Reference cmp;
  Reference ter;
  Reference vol;
  std::uint32_t unknown3[2];
  Reference crep;
  Reference par;
  Reference parc;
  Reference rib;
  Reference proj;
  Reference forces;
  Reference wrp;
  std::uint32_t unknown4[2];
  Reference phrb;
  std::uint32_t unknown5[6];
  Reference ikjt;
  std::uint32_t unknown6[2];
  Reference patu;
  Reference trgd;
  Reference bonesIref;
  Reference unknownB;
  // Sixty-four bytes, from 424 to 487, stored in the record rather than reached through a
  // reference.
  Matrix matrix;
  Bounds bounds1;
  Reference ssgs;
  Reference atvl;
  Reference unknownC;
  Reference unknownD;
  Reference bbsc;
  Reference tdm;
  std::uint32_t unknown7[3];
};

// Checked at compile time, so a layout change stops the build instead of giving a wrong report.
// The size alone would miss two members that trade places; the offsets below catch that when their
// names move.
static_assert(sizeof(ModlRecord) == 576);
static_assert(offsetof(ModlRecord, maxFilename) == 0);
static_assert(offsetof(ModlRecord, version) == 8);
static_assert(offsetof(ModlRecord, sequences) == 12);
static_assert(offsetof(ModlRecord, sequencesStc) == 20);
static_assert(offsetof(ModlRecord, sequencesStg) == 28);
static_assert(offsetof(ModlRecord, unknown0) == 36);
static_assert(offsetof(ModlRecord, sequencesSts) == 48);
static_assert(offsetof(ModlRecord, bones) == 56);
static_assert(offsetof(ModlRecord, unknown1) == 64);
static_assert(offsetof(ModlRecord, flags) == 68);
static_assert(offsetof(ModlRecord, vertices) == 72);
static_assert(offsetof(ModlRecord, geometry) == 80);
static_assert(offsetof(ModlRecord, boneLookup) == 88);
static_assert(offsetof(ModlRecord, bounds) == 96);
// Thirteen words from 124 end at 176, where attachments must begin.
static_assert(offsetof(ModlRecord, unknown2) == 124);
static_assert(offsetof(ModlRecord, attachments) == 176);
static_assert(offsetof(ModlRecord, attachmentLookup) == 184);
static_assert(offsetof(ModlRecord, lights) == 192);
static_assert(offsetof(ModlRecord, shbx) == 200);
static_assert(offsetof(ModlRecord, cameras) == 208);
static_assert(offsetof(ModlRecord, unknownA) == 216);
static_assert(offsetof(ModlRecord, materialGroups) == 224);
static_assert(offsetof(ModlRecord, materials) == 232);
static_assert(offsetof(ModlRecord, dis) == 240);
static_assert(offsetof(ModlRecord, cmp) == 248);
static_assert(offsetof(ModlRecord, ter) == 256);
static_assert(offsetof(ModlRecord, vol) == 264);
static_assert(offsetof(ModlRecord, unknown3) == 272);
static_assert(offsetof(ModlRecord, crep) == 280);
static_assert(offsetof(ModlRecord, par) == 288);
static_assert(offsetof(ModlRecord, parc) == 296);
static_assert(offsetof(ModlRecord, rib) == 304);
static_assert(offsetof(ModlRecord, proj) == 312);
static_assert(offsetof(ModlRecord, forces) == 320);
static_assert(offsetof(ModlRecord, wrp) == 328);
static_assert(offsetof(ModlRecord, unknown4) == 336);
static_assert(offsetof(ModlRecord, phrb) == 344);
static_assert(offsetof(ModlRecord, unknown5) == 352);
static_assert(offsetof(ModlRecord, ikjt) == 376);
static_assert(offsetof(ModlRecord, unknown6) == 384);
static_assert(offsetof(ModlRecord, patu) == 392);
static_assert(offsetof(ModlRecord, trgd) == 400);
static_assert(offsetof(ModlRecord, bonesIref) == 408);
static_assert(offsetof(ModlRecord, unknownB) == 416);
static_assert(offsetof(ModlRecord, matrix) == 424);
static_assert(offsetof(ModlRecord, bounds1) == 488);
// 516 is a multiple of 4 but not of 8, so a Reference may not need 8-byte alignment; otherwise
// padding would appear before this member.
static_assert(offsetof(ModlRecord, ssgs) == 516);
static_assert(offsetof(ModlRecord, atvl) == 524);
static_assert(offsetof(ModlRecord, unknownC) == 532);
static_assert(offsetof(ModlRecord, unknownD) == 540);
static_assert(offsetof(ModlRecord, bbsc) == 548);
static_assert(offsetof(ModlRecord, tdm) == 556);
// Three words from 564 end at 576, the size asserted above, so the record has no tail padding.
static_assert(offsetof(ModlRecord, unknown7) == 564);

// The record is only read, while m3 is not const because the lines are written through it.
void WriteModlRecord(const ModlRecord& record, M3& m3);

}  // namespace quorbel
