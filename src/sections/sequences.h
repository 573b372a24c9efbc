// Records of the sequence blocks: SEQS, STG_, STC_ and STS_.
#pragma once

#include <cstddef>
#include <cstdint>

#include "m3/container.h"
#include "m3/values.h"
#include "report/m3.h"

namespace quorbel {

// Bounds sits in the middle at 52 and takes 28 bytes, which puts d5 at 80 and the end at 88.
struct SeqsRecord {
  std::uint32_t d1[2];
  Reference sequenceName;
  std::uint32_t d2;
  std::uint32_t timeLength;
  std::uint32_t d3;
  std::uint32_t flags;
  std::uint32_t d4[5];
  Bounds bounds;
  std::uint32_t d5[2];
};

struct StgRecord {
  Reference sequenceName;
  Reference sequenceIds;
};

// The two 16-bit indices share the word at 12; making either 32 bits wide would shift animationIds
// from 16.
struct StcRecord {
  Reference sequenceName;
  std::uint32_t d1;
  std::uint16_t sequenceIndex;
  std::uint16_t sequenceIndex1;
  Reference animationIds;
  Reference animationLookup;
  std::uint32_t d2;
  // The array is part of the record: 13 references of 8 bytes from 36 end at 140.
  Reference sequenceData[13];
};

// Two 16-bit members close the record, at 20 and 22, so it ends on a full word at 24.
struct StsRecord {
  Reference animationIds;
  std::uint32_t d1[3];
  std::uint16_t s1;
  std::uint16_t s2;
};

// These records are read as arrays, so a wrong size would misplace every record after the first:
// record 2 of a SEQS block starts at 2 * 88 = 176.
static_assert(sizeof(SeqsRecord) == 88);
static_assert(offsetof(SeqsRecord, d1) == 0);
static_assert(offsetof(SeqsRecord, sequenceName) == 8);
static_assert(offsetof(SeqsRecord, d2) == 16);
static_assert(offsetof(SeqsRecord, timeLength) == 20);
static_assert(offsetof(SeqsRecord, d3) == 24);
static_assert(offsetof(SeqsRecord, flags) == 28);
static_assert(offsetof(SeqsRecord, d4) == 32);
static_assert(offsetof(SeqsRecord, bounds) == 52);
static_assert(offsetof(SeqsRecord, d5) == 80);

static_assert(sizeof(StgRecord) == 16);
static_assert(offsetof(StgRecord, sequenceName) == 0);
static_assert(offsetof(StgRecord, sequenceIds) == 8);

// At 140 bytes, a 1 MiB request holds 7489 whole records.
static_assert(sizeof(StcRecord) == 140);
static_assert(offsetof(StcRecord, sequenceName) == 0);
static_assert(offsetof(StcRecord, d1) == 8);
static_assert(offsetof(StcRecord, sequenceIndex) == 12);
static_assert(offsetof(StcRecord, sequenceIndex1) == 14);
static_assert(offsetof(StcRecord, animationIds) == 16);
static_assert(offsetof(StcRecord, animationLookup) == 24);
static_assert(offsetof(StcRecord, d2) == 32);
static_assert(offsetof(StcRecord, sequenceData) == 36);

static_assert(sizeof(StsRecord) == 24);
static_assert(offsetof(StsRecord, animationIds) == 0);
static_assert(offsetof(StsRecord, d1) == 8);
static_assert(offsetof(StsRecord, s1) == 20);
static_assert(offsetof(StsRecord, s2) == 22);

// Each printer handles one record; sequences.cpp passes them to RecordArraySection, which relies
// on this shared signature.
void WriteSeqsRecord(const SeqsRecord& record, M3& m3);
void WriteStgRecord(const StgRecord& record, M3& m3);
void WriteStcRecord(const StcRecord& record, M3& m3);
void WriteStsRecord(const StsRecord& record, M3& m3);

}  // namespace quorbel
