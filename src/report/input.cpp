/*
 * Fills each requested buffer completely, so callers need not handle short reads: bytes the source
 * lacks become zeros.
 */
#include "report/input.h"

#include <algorithm>
#include <cstring>

namespace quorbel {

void Input::Read(void* destination, std::size_t size) {
  auto* bytes = static_cast<std::byte*>(destination);
  std::size_t copied = 0;
  if (!failed_) {
    const std::optional<std::size_t> read = ReadAt(position_, bytes, size);
    failed_ = !read.has_value();
    // A failed read counts as zero bytes copied, so whatever it left in the buffer is cleared.
    copied = read.value_or(0);
  }
  std::memset(bytes + copied, 0, size - copied);
  position_ += size;
}

std::optional<std::size_t> MemoryInput::ReadAt(std::uint64_t offset, std::byte* destination,
                                               std::size_t size) {
  // Keeps the unsigned subtraction below from wrapping.
  if (offset >= bytes_.size()) return 0;
  const auto copied = std::size_t(std::min<std::uint64_t>(size, bytes_.size() - offset));
  std::memcpy(destination, bytes_.data() + offset, copied);
  return copied;
}

}  // namespace quorbel
