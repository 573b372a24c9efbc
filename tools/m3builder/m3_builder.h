// Composes M3 files for tests, tools and fuzz seeds: a header, blocks of
// records or raw bytes, and the reference table that names them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "m3/container.h"

namespace quorbel::builder {

using Bytes = std::vector<std::uint8_t>;

// The stored form of a tag name given in reading order: "MD33" -> "33DM".
Tag TagNamed(std::string_view name);

// Little-endian bytes of trivially copyable values, appended in order.
class ByteWriter {
 public:
  template <typename T>
  ByteWriter& Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    bytes_.insert(bytes_.end(), bytes, bytes + sizeof(T));
    return *this;
  }
  ByteWriter& U8(std::uint8_t value) { return Add(value); }
  ByteWriter& U16(std::uint16_t value) { return Add(value); }
  ByteWriter& U32(std::uint32_t value) { return Add(value); }
  ByteWriter& I32(std::int32_t value) { return Add(value); }
  ByteWriter& F32(float value) { return Add(value); }
  ByteWriter& TagName(std::string_view name) { return Add(builder::TagNamed(name)); }
  ByteWriter& Raw(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  ByteWriter& Text(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  ByteWriter& Fill(std::size_t count, std::uint8_t value) {
    bytes_.insert(bytes_.end(), count, value);
    return *this;
  }
  const Bytes& bytes() const { return bytes_; }
  Bytes Take() { return std::move(bytes_); }

 private:
  Bytes bytes_;
};

// Builds a file laid out as: the 20-byte header, the blocks in the order
// they were added (each starting on a 16-byte boundary, the gaps filled
// with 0xAA), then the reference table. Entry 0 is the header's own MD33
// entry at offset 0 with count 1 and version 11.
class M3Builder {
 public:
  M3Builder();

  // A block of `count` elements held in `bytes`; returns its table index.
  std::uint32_t AddBlock(std::string_view tag, std::uint32_t count, Bytes bytes,
                         std::uint32_t version = 0);

  template <typename Record>
  std::uint32_t AddRecords(std::string_view tag, std::span<const Record> records,
                           std::uint32_t version = 0) {
    static_assert(std::is_trivially_copyable_v<Record>);
    Bytes bytes(records.size_bytes());
    if (!bytes.empty()) std::memcpy(bytes.data(), records.data(), bytes.size());
    return AddBlock(tag, std::uint32_t(records.size()), std::move(bytes), version);
  }

  template <typename Record>
  std::uint32_t AddRecord(std::string_view tag, const Record& record, std::uint32_t version = 0) {
    return AddRecords(tag, std::span<const Record>(&record, 1), version);
  }

  // A CHAR block holding `text` and a closing NUL; the count includes it.
  std::uint32_t AddText(std::string_view text, std::uint32_t version = 0);

  // A table entry as given, with no bytes of its own in the file.
  std::uint32_t AddEntry(const TableEntry& entry);

  void SetRootModel(Reference root) { root_ = root; }

  // Where the block of entry `index` starts in the built file.
  std::uint32_t OffsetOf(std::uint32_t index) const { return entries_.at(index).offset; }
  // Where the reference table starts in the built file.
  std::uint32_t TableOffset() const { return std::uint32_t(body_.size()); }
  std::uint32_t EntryCount() const { return std::uint32_t(entries_.size()); }
  // A reference to the whole block of entry `index`: its count and index.
  Reference ReferenceTo(std::uint32_t index) const { return {entries_.at(index).count, index}; }

  Bytes Build() const;

 private:
  Bytes body_;
  std::vector<TableEntry> entries_;
  Reference root_{0, 0};
};

}  // namespace quorbel::builder
