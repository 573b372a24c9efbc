/*
 * Defines the handlers of the animation data tags, which all share one record writer.
 */
#include "sections/animation_data.h"

namespace quorbel {

// For SDEV this gives DumpSdev, whose body calls
// RecordArraySection<WriteAnimationDataRecord>(report, entry, "DataEVNT"). The label is taken as
// const char (&)[9], so a new tag's label needs exactly eight characters before its NUL.
QUORBEL_ANIMATION_DATA_TAGS(QUORBEL_DEFINE_TAG_HANDLER)

}  // namespace quorbel
