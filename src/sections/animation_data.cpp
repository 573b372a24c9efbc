// Sections of the animation data blocks.
#include "sections/animation_data.h"

#include <cstddef>

#include "report/forms.h"
#include "report/section_shapes.h"

namespace quorbel {

// Kept apart from the data reference because that line's label varies by tag, while these three
// labels are fixed.
void WriteAnimationDataHeader(const AnimationDataRecord& r, M3& m3) {
  ReferenceLine(m3, "TimelineI32", r.timeline);
  FieldLine(m3, "Flags", r.flags);
  FieldLine(m3, "TimeLength", r.timeLength);
}

namespace {

// The five tags differ only in the label of the data reference.
template <std::size_t N>
void AnimationDataSection(M3& m3, const TableEntry& entry, const char (&dataLabel)[N]) {
  // A lambda, because the printer has to carry dataLabel along. Its M3 parameter stays unnamed:
  // RecordArraySection passes the same object that is captured here.
  RecordArraySection<AnimationDataRecord>(m3, entry, [&](const AnimationDataRecord& record, M3&) {
    WriteAnimationDataHeader(record, m3);
    ReferenceLine(m3, dataLabel, record.data);
  });
}

}  // namespace

// The five labels are all eight characters long, so N is 9 each time and the sections share one
// instantiation of the template.
void M3::DumpSdev(const TableEntry& entry) { AnimationDataSection(*this, entry, "DataEVNT"); }

void M3::DumpSd3v(const TableEntry& entry) { AnimationDataSection(*this, entry, "DataVEC3"); }

void M3::DumpSdr3(const TableEntry& entry) { AnimationDataSection(*this, entry, "DataREAL"); }

void M3::DumpSd4q(const TableEntry& entry) { AnimationDataSection(*this, entry, "DataQUAT"); }

void M3::DumpSdmb(const TableEntry& entry) { AnimationDataSection(*this, entry, "DataBNDS"); }

}  // namespace quorbel
