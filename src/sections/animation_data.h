// The record shared by the animation data blocks SDEV, SD3V, SDR3, SD4Q and
// SDMB: a timeline and the values it animates. The tag tells only what kind
// of values the data reference points at, and gives its label.
#pragma once

#include <cstdint>

#include "m3/container.h"
#include "m3/values.h"
#include "report/record_layout.h"
#include "report/section_shapes.h"
#include "report/tag_handler.h"

namespace quorbel {

// The label of the data reference is the one its tag gives, in the tag list.
// clang-format off
// offset, form, type, member, label (report/record_layout.h)
#define QUORBEL_ANIMATION_DATA_FIELDS(FIELD)                 \
  FIELD(0, Reference, Reference, timeline, "TimelineI32")    \
  FIELD(8, Scalar, std::uint32_t, flags, "Flags")            \
  FIELD(12, Scalar, std::uint32_t, timeLength, "TimeLength") \
  FIELD(16, Reference, Reference, data, dataLabel)
QUORBEL_RECORD(AnimationData, 24, QUORBEL_ANIMATION_DATA_FIELDS, const char (&dataLabel)[9])

// name, handler, section, labels (report/tag_handler.h)
#define QUORBEL_ANIMATION_DATA_TAGS(TAG)                                      \
  TAG("SDEV", Sdev, RecordArraySection<WriteAnimationDataRecord>, "DataEVNT") \
  TAG("SD3V", Sd3v, RecordArraySection<WriteAnimationDataRecord>, "DataVEC3") \
  TAG("SDR3", Sdr3, RecordArraySection<WriteAnimationDataRecord>, "DataREAL") \
  TAG("SD4Q", Sd4q, RecordArraySection<WriteAnimationDataRecord>, "DataQUAT") \
  TAG("SDMB", Sdmb, RecordArraySection<WriteAnimationDataRecord>, "DataBNDS")
QUORBEL_ANIMATION_DATA_TAGS(QUORBEL_DECLARE_TAG_HANDLER)
// clang-format on

}  // namespace quorbel
