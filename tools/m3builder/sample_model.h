// The bundled sample model: a small, plausible model that holds a block of
// every tag the report knows, with references that name the right entries.
#pragma once

#include "m3builder/m3_builder.h"

namespace quorbel::builder {

Bytes MakeSampleModel();

}  // namespace quorbel::builder
