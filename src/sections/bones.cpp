/*
 * Defines the handlers of the bone, attachment and event tags.
 */
#include "sections/bones.h"

namespace quorbel {

// The definitions are not inline, so the list may be expanded with this macro in one source file
// only; a second expansion would define DumpBone twice at link time.
QUORBEL_BONE_TAGS(QUORBEL_DEFINE_TAG_HANDLER)

}  // namespace quorbel
