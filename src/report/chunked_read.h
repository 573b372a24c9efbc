// Reading a block of `count` fixed-size elements from the input in chunks,
// so that memory stays the same whatever the size of a block.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>

#include "report/report_driver.h"

namespace quorbel {

// Bytes read per request for large blocks.
inline constexpr std::size_t kReadChunkBytes = std::size_t(1) << 20;

// Calls `visit` on the `count` elements of type T stored back to back from
// the input's current position, one chunk of whole elements at a time, for
// as long as `visit` returns true and the input reads. `visit` may move the
// input.
template <typename T, typename Visit>
void ForEachChunk(ReportDriver& report, std::uint32_t count, Visit&& visit) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (count == 0) return;
  const std::size_t chunk =
      std::min<std::size_t>(count, std::max<std::size_t>(1, kReadChunkBytes / sizeof(T)));
  // Left uninitialised: every element is read before it is used. (Spelled
  // with new, as not every standard library has make_unique_for_overwrite.)
  const std::unique_ptr<T[]> elements(new T[chunk]);
  std::uint64_t position = report.input.Position();
  for (std::uint32_t remaining = count; remaining != 0;) {
    const std::size_t n = std::min<std::size_t>(remaining, chunk);
    report.input.Seek(position);
    report.input.Read(elements.get(), n * sizeof(T));
    if (report.input.Failed()) return;
    position += n * sizeof(T);
    remaining -= std::uint32_t(n);
    if (!visit(std::span<const T>(elements.get(), n))) return;
  }
}

// Calls `visit` on each of `count` elements, until the run stops.
template <typename T, typename Visit>
void ForEachElement(ReportDriver& report, std::uint32_t count, Visit&& visit) {
  ForEachChunk<T>(report, count, [&](std::span<const T> elements) {
    for (const T& element : elements) {
      if (report.Stopped()) return false;
      visit(element);
    }
    return true;
  });
}

// A block of `entry.count` elements of type T that its section shows in
// full: the size rule, then a word to the diagnostics if the block runs past
// the end of the input.
template <typename T>
bool AdmitShownBlock(ReportDriver& report, const TableEntry& entry) {
  if (!report.AdmitBlock(entry, sizeof(T))) return false;
  report.NoteMissingBytes(Region::kBlock, entry, std::uint64_t(entry.count) * sizeof(T));
  return true;
}

// Reads the one record at the entry's offset, whatever the entry's count;
// false if the read failed.
template <typename Record>
bool ReadOneRecord(ReportDriver& report, const TableEntry& entry, Record& record) {
  static_assert(std::is_trivially_copyable_v<Record>);
  report.NoteMissingBytes(Region::kBlock, entry, sizeof record);
  report.input.Read(&record, sizeof record);
  return !report.input.Failed();
}

}  // namespace quorbel
