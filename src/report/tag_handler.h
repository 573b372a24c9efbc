// The dispatch from a block's tag to the handler that writes its section.
// The frame knows no tag: the table is given to it, sorted by tag value.
//
// The tags are stated in lists: a tag list is a macro that calls TAG once
// per tag,
//
//   TAG(name, Handler, section, labels...)
//
// the tag's four characters, and the handler DumpHandler, which writes the
// block's section as section(report, entry, labels...): one of the shapes of
// section_shapes.h. The macros below make of a list the handlers'
// declarations, their definitions and the table's rows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "m3/container.h"

namespace quorbel {

class ReportDriver;

// Writes the body of the section of `entry`'s block; the input stands at the
// entry's offset.
using TagHandler = void (*)(ReportDriver& report, const TableEntry& entry);

struct TagRegistration {
  std::uint32_t tagValue;
  TagHandler handler;
};

// The handler registered for `tag` in `table`, sorted by tag value, or
// nullptr.
constexpr TagHandler FindTagHandler(std::span<const TagRegistration> table, Tag tag) {
  const auto found = std::lower_bound(
      table.begin(), table.end(), tag.value,
      [](const TagRegistration& row, std::uint32_t value) { return row.tagValue < value; });
  return found != table.end() && found->tagValue == tag.value ? found->handler : nullptr;
}

}  // namespace quorbel

#define QUORBEL_DECLARE_TAG_HANDLER(name, Handler, ...) \
  void Dump##Handler(ReportDriver& report, const TableEntry& entry);

#define QUORBEL_DEFINE_TAG_HANDLER(name, Handler, section, ...)       \
  void Dump##Handler(ReportDriver& report, const TableEntry& entry) { \
    section(report, entry __VA_OPT__(, ) __VA_ARGS__);                \
  }

#define QUORBEL_TAG_REGISTRATION(name, Handler, ...) \
  TagRegistration{MakeTag(name).value, &Dump##Handler},
