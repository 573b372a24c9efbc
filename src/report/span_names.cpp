#include "report/span_names.h"

#include <cstdio>

namespace quorbel {

namespace {

// A tag for a terminal: printable ASCII as it is, anything else as '?'.
std::string PrintableTag(Tag tag) {
  std::string name(NameOf(tag).View());
  for (char& c : name) {
    if (c < ' ' || c > '~') c = '?';
  }
  return name;
}

std::string Hexadecimal(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

}  // namespace

std::string Bytes(std::uint64_t count) {
  return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

std::string BlockAt(const TableEntry& entry) {
  return "Block '" + PrintableTag(entry.tag) + "' at offset 0x" + Hexadecimal(entry.offset);
}

std::string TableAt(const TableEntry& entry) {
  return "The reference table at offset 0x" + Hexadecimal(entry.offset);
}

}  // namespace quorbel
