/*
 * Defines the handlers of the division, region, batch and mesh section tags.
 */
#include "sections/geometry.h"

namespace quorbel {

// The handler's name comes from the list's second argument, not from the tag: "DIV_" gives
// DumpDiv. The tag's characters matter only where the table's rows are made.
QUORBEL_GEOMETRY_TAGS(QUORBEL_DEFINE_TAG_HANDLER)

}  // namespace quorbel
