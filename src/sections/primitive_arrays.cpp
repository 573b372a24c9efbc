/*
 * Defines the handlers of the plain array tags and of CHAR text.
 */
#include "sections/primitive_arrays.h"

namespace quorbel {

// VEC4 and QUAT share ArraySection<Quad> yet get separate functions, DumpVec4 and DumpQuat, as
// each list row makes one handler. CHAR alone goes to TextSection.
QUORBEL_PRIMITIVE_ARRAY_TAGS(QUORBEL_DEFINE_TAG_HANDLER)

}  // namespace quorbel
