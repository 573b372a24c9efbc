// Reading a block of `count` fixed-size elements from the input in chunks,
// so that memory stays the same whatever the size of a block.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>

#include "report/m3.h"

namespace quorbel {

// Bytes read per request for large blocks.
inline constexpr std::size_t kReadChunkBytes = std::size_t(1) << 20;

// Calls `visit` on the `count` elements of type T stored back to back from
// the input's current position, one chunk of whole elements at a time, for
// as long as `visit` returns true. `visit` may move the input.
template <typename T, typename Visit>
void ForEachChunk(M3& m3, std::uint32_t count, Visit&& visit) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (count == 0) return;
  const std::size_t chunk =
      std::min<std::size_t>(count, std::max<std::size_t>(1, kReadChunkBytes / sizeof(T)));
  const auto elements = std::make_unique_for_overwrite<T[]>(chunk);
  std::uint64_t position = m3.input.Position();
  for (std::uint32_t remaining = count; remaining != 0;) {
    const std::size_t n = std::min<std::size_t>(remaining, chunk);
    m3.input.Seek(position);
    m3.input.Read(elements.get(), n * sizeof(T));
    position += n * sizeof(T);
    remaining -= std::uint32_t(n);
    if (!visit(std::span<const T>(elements.get(), n))) return;
  }
}

// Calls `visit` on each of `count` elements, until the run stops.
template <typename T, typename Visit>
void ForEachElement(M3& m3, std::uint32_t count, Visit&& visit) {
  ForEachChunk<T>(m3, count, [&](std::span<const T> elements) {
    for (const T& element : elements) {
      if (m3.Stopped()) return false;
      visit(element);
    }
    return true;
  });
}

}  // namespace quorbel
