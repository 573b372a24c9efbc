/*
 * Defines the handler of the model tag.
 */
#include "sections/model.h"

namespace quorbel {

// DumpModl uses OneRecordSection, so a single model record is written whatever count the entry
// claims.
QUORBEL_MODEL_TAGS(QUORBEL_DEFINE_TAG_HANDLER)

}  // namespace quorbel
