// Records of the sequence blocks: SEQS, STG_, STC_ and STS_.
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
#define QUORBEL_SEQS_FIELDS(FIELD)                                 \
  FIELD(0, Group, std::uint32_t[2], d1, "d1")                      \
  FIELD(8, Reference, Reference, sequenceName, "SequenceNameCHAR") \
  FIELD(16, Scalar, std::uint32_t, d2, "d2")                       \
  FIELD(20, Scalar, std::uint32_t, timeLength, "TimeLength")       \
  FIELD(24, Scalar, std::uint32_t, d3, "d3")                       \
  FIELD(28, Scalar, std::uint32_t, flags, "Flags")                 \
  FIELD(32, Group, std::uint32_t[5], d4, "d4")                     \
  FIELD(52, Scalar, Bounds, bounds, "Bounds")                      \
  FIELD(80, Group, std::uint32_t[2], d5, "d5")
// In this record five values from 32 end at 52, the seven floats of bounds end at 80, and two more
// values end it at 88. The records below share member names but not positions: sequenceName stands
// at 8 here and at 0 in the next two, and animationIds at 16 in one record and at 0 in another, so
// an offset can't be copied across. In the STC_ record, two 16-bit indices at 12 and 14 fill four
// bytes ahead of the reference at 16, and 13 references from 36 end it at 140. In the STS_ record,
// s1 and s2 fill 20 to 24.
QUORBEL_RECORD(Seqs, 88, QUORBEL_SEQS_FIELDS)

#define QUORBEL_STG_FIELDS(FIELD)                                  \
  FIELD(0, Reference, Reference, sequenceName, "SequenceNameCHAR") \
  FIELD(8, Reference, Reference, sequenceIds, "SequenceIDU32")
QUORBEL_RECORD(Stg, 16, QUORBEL_STG_FIELDS)

#define QUORBEL_STC_FIELDS(FIELD)                                           \
  FIELD(0, Reference, Reference, sequenceName, "SequenceNameCHAR")          \
  FIELD(8, Scalar, std::uint32_t, d1, "d1")                                 \
  FIELD(12, Scalar, std::uint16_t, sequenceIndex, "SequenceIndex")          \
  FIELD(14, Scalar, std::uint16_t, sequenceIndex1, "SequenceIndex1")        \
  FIELD(16, Reference, Reference, animationIds, "AnimationIDsU32")          \
  FIELD(24, Reference, Reference, animationLookup, "AnimationLookupU32")    \
  FIELD(32, Scalar, std::uint32_t, d2, "d2")                                \
  FIELD(36, ReferenceArray, Reference[13], sequenceData, "SequenceData[i]")
QUORBEL_RECORD(Stc, 140, QUORBEL_STC_FIELDS)

#define QUORBEL_STS_FIELDS(FIELD)                                 \
  FIELD(0, Reference, Reference, animationIds, "AnimationIDsU32") \
  FIELD(8, Group, std::uint32_t[3], d1, "d1")                     \
  FIELD(20, Scalar, std::uint16_t, s1, "s1")                      \
  FIELD(22, Scalar, std::uint16_t, s2, "s2")
QUORBEL_RECORD(Sts, 24, QUORBEL_STS_FIELDS)

// name, handler, section, labels (report/tag_handler.h)
#define QUORBEL_SEQUENCE_TAGS(TAG)                       \
  TAG("SEQS", Seqs, RecordArraySection<WriteSeqsRecord>) \
  TAG("STG_", Stg, RecordArraySection<WriteStgRecord>)   \
  TAG("STC_", Stc, RecordArraySection<WriteStcRecord>)   \
  TAG("STS_", Sts, RecordArraySection<WriteStsRecord>)
QUORBEL_SEQUENCE_TAGS(QUORBEL_DECLARE_TAG_HANDLER)
// clang-format on

}  // namespace quorbel
