// The program-wide map from a tag value to the handler of its blocks,
// filled once during static initialisation and only read afterwards.
#pragma once

#include <cstdint>
#include <map>

#include "m3/container.h"

namespace quorbel {

class M3;

using TagHandler = void (M3::*)(const TableEntry&);

extern std::map<std::uint32_t, TagHandler> TagHandlerMap;

void BuildTagHandlerMap();

}  // namespace quorbel
