// How the tool's lines name what they tell of: a block, the reference
// table, a number of bytes.
#pragma once

#include <cstdint>
#include <string>

#include "m3/container.h"

namespace quorbel {

// "1 byte", "2 bytes".
std::string Bytes(std::uint64_t count);

// "Block 'TAG' at offset 0xOFFSET", the tag's unprintable characters as '?'.
std::string BlockAt(const TableEntry& entry);

// "The reference table at offset 0xOFFSET".
std::string TableAt(const TableEntry& entry);

}  // namespace quorbel
