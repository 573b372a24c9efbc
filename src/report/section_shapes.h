// The two shapes of a section that shows a block of `count` elements: the
// record array section and the one-line array of primitive elements.
#pragma once

#include <span>

#include "report/chunked_read.h"
#include "report/forms.h"
#include "report/m3.h"

namespace quorbel {

// The record array section: each record of the block through its printer,
// each followed by the separator "</br>".
template <typename Record, typename Printer>
void RecordArraySection(M3& m3, const TableEntry& entry, Printer&& print) {
  if (!AdmitShownBlock<Record>(m3, entry)) return;
  ForEachElement<Record>(m3, entry.count, [&](const Record& record) {
    print(record, m3);
    m3.output.Text("</br>");
  });
}

// A block of primitive elements on one line: "<span>{", each element's text
// followed by ", ", then "}</span></br>".
template <typename Element>
void ArraySection(M3& m3, const TableEntry& entry) {
  if (!AdmitShownBlock<Element>(m3, entry)) return;
  m3.output.Text("<span>{");
  ForEachChunk<Element>(m3, entry.count, [&](std::span<const Element> elements) {
    WriteEach(m3.output, elements, ", ");
    return !m3.Stopped();
  });
  if (m3.Stopped()) return;
  m3.output.Text("}</span></br>");
}

}  // namespace quorbel
