/*
 * Defines the handlers of the material group, material and layer tags.
 */
#include "sections/materials.h"

namespace quorbel {

// These tags give no labels, so __VA_OPT__ drops the comma and DumpMat calls its section with
// report and entry alone.
QUORBEL_MATERIAL_TAGS(QUORBEL_DEFINE_TAG_HANDLER)

}  // namespace quorbel
