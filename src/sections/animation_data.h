// The record shared by the animation data blocks SDEV, SD3V, SDR3, SD4Q and
// SDMB: a timeline and the values it animates. The tag tells only what kind
// of values the data reference points at.
#pragma once

#include <cstddef>
#include <cstdint>

#include "m3/container.h"
#include "report/m3.h"

namespace quorbel {

struct AnimationDataRecord {
  Reference timeline;
  std::uint32_t flags;
  std::uint32_t timeLength;
  Reference data;
};

static_assert(sizeof(AnimationDataRecord) == 24);
static_assert(offsetof(AnimationDataRecord, timeline) == 0);
static_assert(offsetof(AnimationDataRecord, flags) == 8);
static_assert(offsetof(AnimationDataRecord, timeLength) == 12);
static_assert(offsetof(AnimationDataRecord, data) == 16);

// The lines before the data reference: timeline, flags and time length.
void WriteAnimationDataHeader(const AnimationDataRecord& record, M3& m3);

}  // namespace quorbel
