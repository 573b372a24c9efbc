/*
 * Serves small reads from a 64 KiB window and passes large ones to Fetch, clipping both to the
 * model's size.
 */
#include "web/windowed_input.h"

#include <algorithm>
#include <cstring>

namespace quorbel {

// The buffer starts uninitialised; windowSize_ of 0 keeps it from being read before a fetch.
WindowedInput::WindowedInput(std::uint64_t size)
    : size_(size), window_(new std::byte[kWindowBytes]) {}

std::optional<std::size_t> WindowedInput::ReadAt(std::uint64_t offset, std::byte* destination,
                                                 std::size_t size) {
  if (offset >= size_) return 0;
  const auto wanted = std::size_t(std::min<std::uint64_t>(size, size_ - offset));
  // Leaves the window as it was, so earlier small reads stay cached.
  if (wanted >= kWindowBytes) return Fetch(offset, destination, wanted);
  // With 65536 bytes held from 0, a read of 32 at 65520 ends at 65552 and refills from 65520.
  if (offset < windowStart_ || offset + wanted > windowStart_ + windowSize_) {
    const auto fill = std::size_t(std::min<std::uint64_t>(kWindowBytes, size_ - offset));
    const std::optional<std::size_t> fetched = Fetch(offset, window_.get(), fill);
    windowStart_ = offset;
    // A failed fetch may have overwritten the buffer, so the window becomes empty.
    windowSize_ = fetched.value_or(0);
    if (!fetched) return std::nullopt;
  }
  // A short fetch can leave fewer bytes than wanted.
  const std::size_t copied = std::min(wanted, std::size_t(windowStart_ + windowSize_ - offset));
  std::memcpy(destination, window_.get() + (offset - windowStart_), copied);
  return copied;
}

}  // namespace quorbel
