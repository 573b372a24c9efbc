/*
 * Collects the blocks of a model in one growing byte buffer and their table entries in a list,
 * then joins both behind a header. The buffer begins with room for the header, so its size is at
 * all times the file offset of whatever comes next. Build changes nothing in the builder, so more
 * blocks may be added after it and the file built again.
 */
#include "m3builder/m3_builder.h"

#include <stdexcept>

namespace quorbel::builder {

namespace {

constexpr std::size_t kBlockAlignment = 16;
constexpr std::uint8_t kPadding = 0xAA;

}  // namespace

Tag TagNamed(std::string_view name) {
  if (name.size() != 4) throw std::invalid_argument("a tag has four characters");
  return Tag{(std::uint32_t(std::uint8_t(name[0])) << 24) |
             (std::uint32_t(std::uint8_t(name[1])) << 16) |
             (std::uint32_t(std::uint8_t(name[2])) << 8) | std::uint32_t(std::uint8_t(name[3]))};
}

M3Builder::M3Builder() : body_(sizeof(FileHeader), 0) {
  entries_.push_back(TableEntry{TagNamed("MD33"), 0, 1, 11});
}

std::uint32_t M3Builder::AddBlock(std::string_view tag, std::uint32_t count, Bytes bytes,
                                  std::uint32_t version) {
  // Rounds up to the next multiple of 16: after the 20-byte header the first block starts at 32,
  // behind 12 padding bytes. The entry below takes its offset from the size, so it must come
  // between this and the insertion.
  body_.resize((body_.size() + kBlockAlignment - 1) / kBlockAlignment * kBlockAlignment, kPadding);
  entries_.push_back(TableEntry{TagNamed(tag), std::uint32_t(body_.size()), count, version});
  body_.insert(body_.end(), bytes.begin(), bytes.end());
  return std::uint32_t(entries_.size() - 1);
}

std::uint32_t M3Builder::AddText(std::string_view text, std::uint32_t version) {
  Bytes bytes(text.begin(), text.end());
  bytes.push_back(0);
  // Taken before the bytes are moved away in the call below.
  const auto count = std::uint32_t(bytes.size());
  return AddBlock("CHAR", count, std::move(bytes), version);
}

std::uint32_t M3Builder::AddEntry(const TableEntry& entry) {
  entries_.push_back(entry);
  return std::uint32_t(entries_.size() - 1);
}

Bytes M3Builder::Build() const {
  ByteWriter file;
  file.Add(FileHeader{TagNamed("MD33"), TableOffset(), EntryCount(), root_});
  // Skips the zeros that held the header's place, as the real header has just been written.
  file.Raw(std::span(body_).subspan(sizeof(FileHeader)));
  for (const TableEntry& entry : entries_) file.Add(entry);
  return file.Take();
}

}  // namespace quorbel::builder
