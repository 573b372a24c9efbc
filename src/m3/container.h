// Stored layout of the M3 container: header, reference table entries, tags,
// references and animation references. Each structure mirrors its bytes
// exactly (little-endian, no gaps) and is filled by copying bytes into it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

static_assert(std::endian::native == std::endian::little,
              "the M3 structures are read by copying little-endian bytes");

namespace quorbel {

// A four-character name stored last character first, read as one u32.
struct Tag {
  std::uint32_t value;
};

// The tag value of a four-character name: "MD33" is 0x4D443333.
consteval Tag MakeTag(const char (&name)[5]) {
  return Tag{(std::uint32_t(std::uint8_t(name[0])) << 24) |
             (std::uint32_t(std::uint8_t(name[1])) << 16) |
             (std::uint32_t(std::uint8_t(name[2])) << 8) | std::uint32_t(std::uint8_t(name[3]))};
}

struct Reference {
  std::uint32_t count;
  std::uint32_t index;
};

struct AnimationReference {
  std::uint16_t flags;
  std::uint16_t animFlags;
  std::uint32_t animId;
};

struct TableEntry {
  Tag tag;
  std::uint32_t offset;
  std::uint32_t count;
  std::uint32_t version;
};

struct FileHeader {
  Tag tag;
  std::uint32_t tableOffset;
  std::uint32_t tableCount;
  Reference rootModel;
};

static_assert(sizeof(Tag) == 4);
static_assert(sizeof(Reference) == 8);
static_assert(offsetof(Reference, index) == 4);
static_assert(sizeof(AnimationReference) == 8);
static_assert(offsetof(AnimationReference, animFlags) == 2);
static_assert(offsetof(AnimationReference, animId) == 4);
static_assert(sizeof(TableEntry) == 16);
static_assert(offsetof(TableEntry, offset) == 4);
static_assert(offsetof(TableEntry, count) == 8);
static_assert(offsetof(TableEntry, version) == 12);
static_assert(sizeof(FileHeader) == 20);
static_assert(offsetof(FileHeader, tableOffset) == 4);
static_assert(offsetof(FileHeader, tableCount) == 8);
static_assert(offsetof(FileHeader, rootModel) == 12);

// The tag's characters in reading order: the stored bytes from the last to
// the first ("33DM" reads "MD33").
struct TagName {
  char chars[4];
  std::string_view View() const { return {chars, 4}; }
};

constexpr TagName NameOf(Tag tag) {
  return TagName{
      {char(tag.value >> 24), char(tag.value >> 16), char(tag.value >> 8), char(tag.value)}};
}

}  // namespace quorbel
