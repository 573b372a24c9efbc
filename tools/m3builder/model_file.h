// Writing a built model to a file, for the tools that make models.
#pragma once

#include "m3builder/m3_builder.h"

namespace quorbel::builder {

// Writes `model` to `path`; on failure says why on the error stream and
// returns false.
bool WriteModelFile(const char* path, const Bytes& model);

}  // namespace quorbel::builder
