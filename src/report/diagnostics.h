// What the run tells its caller while the report is written: the spans of
// the file whose bytes the report shows but the file does not hold.
#pragma once

#include <cstdint>

#include "m3/container.h"

namespace quorbel {

// What a span of the file belongs to.
enum class Region {
  kHeader,  // the first 16 bytes, read before anything else
  kTable,   // the reference table; its entry is made from the header
  kBlock,   // the block of one table entry
};

// A span that a section shows from `entry.offset` on: `claimed` bytes, of
// which the file holds only the first `held`; the rest is shown as zeros.
struct MissingBytes {
  Region region;
  TableEntry entry;
  std::uint64_t claimed;
  std::uint64_t held;
};

class Diagnostics {
 public:
  virtual ~Diagnostics() = default;
  // Called as the span's section begins, before any of it is written.
  virtual void BytesMissing(const MissingBytes& missing) = 0;
};

}  // namespace quorbel
