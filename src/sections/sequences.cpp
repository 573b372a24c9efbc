/*
 * Defines the handlers of the four sequence tags.
 */
#include "sections/sequences.h"

namespace quorbel {

// The list is expanded here with the same macro arguments as in the header's declarations, so a
// tag added to the list gains both at once.
QUORBEL_SEQUENCE_TAGS(QUORBEL_DEFINE_TAG_HANDLER)

}  // namespace quorbel
