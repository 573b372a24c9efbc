// The model record of a MODL block: the record from which the rest of the
// model's data is reached.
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
#define QUORBEL_MODL_FIELDS(FIELD)                                          \
  FIELD(0, Reference, Reference, maxFilename, "MaxFilenameCHAR")            \
  FIELD(8, Scalar, std::uint32_t, version, "Version")                       \
  FIELD(12, Reference, Reference, sequences, "SequencesSEQS")               \
  FIELD(20, Reference, Reference, sequencesStc, "SequencesSTC")             \
  FIELD(28, Reference, Reference, sequencesStg, "SequencesSTG")             \
  FIELD(36, Group, std::uint32_t[3], unknown0, "Unknown0")                  \
  FIELD(48, Reference, Reference, sequencesSts, "SequencesSTS")             \
  FIELD(56, Reference, Reference, bones, "BonesBONE")                       \
  FIELD(64, Scalar, std::uint32_t, unknown1, "Unknown1")                    \
  FIELD(68, Scalar, std::uint32_t, flags, "Flags")                          \
  FIELD(72, Reference, Reference, vertices, "VerticesU8")                   \
  FIELD(80, Reference, Reference, geometry, "GeometryDIV")                  \
  FIELD(88, Reference, Reference, boneLookup, "BoneLookupU16")              \
  FIELD(96, Scalar, Bounds, bounds, "Bounds")                               \
  FIELD(124, Group, std::uint32_t[13], unknown2, "Unknown2")                \
  FIELD(176, Reference, Reference, attachments, "AttachmentATT")            \
  FIELD(184, Reference, Reference, attachmentLookup, "AttachmentLookupU16") \
  FIELD(192, Reference, Reference, lights, "Lights")                        \
  FIELD(200, Reference, Reference, shbx, "SHBX")                            \
  FIELD(208, Reference, Reference, cameras, "Cameras")                      \
  FIELD(216, Reference, Reference, unknownA, "A_U16")                       \
  FIELD(224, Reference, Reference, materialGroups, "MaterialGroupsMATM")    \
  FIELD(232, Reference, Reference, materials, "MaterialMAT")                \
  FIELD(240, Reference, Reference, dis, "DIS")                              \
  FIELD(248, Reference, Reference, cmp, "CMP")                              \
  FIELD(256, Reference, Reference, ter, "TER")                              \
  FIELD(264, Reference, Reference, vol, "VOL")                              \
  FIELD(272, Group, std::uint32_t[2], unknown3, "Unknown3")                 \
  FIELD(280, Reference, Reference, crep, "CREP")                            \
  FIELD(288, Reference, Reference, par, "PAR")                              \
  FIELD(296, Reference, Reference, parc, "PARC")                            \
  FIELD(304, Reference, Reference, rib, "RIB")                              \
  FIELD(312, Reference, Reference, proj, "PROJ")                            \
  FIELD(320, Reference, Reference, forces, "FOR")                           \
  FIELD(328, Reference, Reference, wrp, "WRP")                              \
  FIELD(336, Group, std::uint32_t[2], unknown4, "Unknown4")                 \
  FIELD(344, Reference, Reference, phrb, "PHRB")                            \
  FIELD(352, Group, std::uint32_t[6], unknown5, "Unknown5")                 \
  FIELD(376, Reference, Reference, ikjt, "IKJT")                            \
  FIELD(384, Group, std::uint32_t[2], unknown6, "Unknown6")                 \
  FIELD(392, Reference, Reference, patu, "PATU")                            \
  FIELD(400, Reference, Reference, trgd, "TRGD")                            \
  FIELD(408, Reference, Reference, bonesIref, "BonesIREF")                  \
  FIELD(416, Reference, Reference, unknownB, "B_I32")                       \
  FIELD(424, Scalar, Matrix, matrix, "Matrix")                              \
  FIELD(488, Scalar, Bounds, bounds1, "Bounds1")                            \
  FIELD(516, Reference, Reference, ssgs, "SSGS")                            \
  FIELD(524, Reference, Reference, atvl, "ATVL")                            \
  FIELD(532, Reference, Reference, unknownC, "C_U16")                       \
  FIELD(540, Reference, Reference, unknownD, "D_U16")                       \
  FIELD(548, Reference, Reference, bbsc, "BBSC")                            \
  FIELD(556, Reference, Reference, tdm, "TDM")                              \
  FIELD(564, Group, std::uint32_t[3], unknown7, "Unknown7")
// The fields leave no gaps, so a change to one moves all that follow. The larger ones are easiest
// to miscount: bounds at 96 holds seven floats and ends at 124, 13 values of unknown2 end at 176,
// the matrix at 424 holds 16 floats and ends at 488, where bounds1 runs on to 516. Three values
// from 564 close the record at 576. Offsets are multiples of four but not always of eight:
// sequences stands at 12, so a member type with 8-byte alignment would not fit there. The member
// labelled FOR is called forces because for is a keyword.
QUORBEL_RECORD(Modl, 576, QUORBEL_MODL_FIELDS)

// name, handler, section, labels (report/tag_handler.h)
#define QUORBEL_MODEL_TAGS(TAG)                        \
  TAG("MODL", Modl, OneRecordSection<WriteModlRecord>)
QUORBEL_MODEL_TAGS(QUORBEL_DECLARE_TAG_HANDLER)
// clang-format on

}  // namespace quorbel
