// Sections of the sequence record blocks.
#include "sections/sequences.h"

#include "report/forms.h"
#include "report/section_shapes.h"

namespace quorbel {

// Prints in record order; the arrays d1, d4 and d5 go out whole as groups, the single words as
// fields.
void WriteSeqsRecord(const SeqsRecord& r, M3& m3) {
  GroupLine(m3, "d1", r.d1);
  ReferenceLine(m3, "SequenceNameCHAR", r.sequenceName);
  FieldLine(m3, "d2", r.d2);
  FieldLine(m3, "TimeLength", r.timeLength);
  FieldLine(m3, "d3", r.d3);
  FieldLine(m3, "Flags", r.flags);
  GroupLine(m3, "d4", r.d4);
  FieldLine(m3, "Bounds", r.bounds);
  GroupLine(m3, "d5", r.d5);
}

// Both members are references, so the record's own part of the report is just these two lines.
void WriteStgRecord(const StgRecord& r, M3& m3) {
  ReferenceLine(m3, "SequenceNameCHAR", r.sequenceName);
  ReferenceLine(m3, "SequenceIDU32", r.sequenceIds);
}

// Every element of the array carries the same label.
void WriteStcRecord(const StcRecord& r, M3& m3) {
  ReferenceLine(m3, "SequenceNameCHAR", r.sequenceName);
  FieldLine(m3, "d1", r.d1);
  FieldLine(m3, "SequenceIndex", r.sequenceIndex);
  FieldLine(m3, "SequenceIndex1", r.sequenceIndex1);
  ReferenceLine(m3, "AnimationIDsU32", r.animationIds);
  ReferenceLine(m3, "AnimationLookupU32", r.animationLookup);
  FieldLine(m3, "d2", r.d2);
  // Gives 13 lines for each record, in array order; since the bracketed i is literal text, a
  // line's position is the only sign of its element.
  for (const Reference& data : r.sequenceData) ReferenceLine(m3, "SequenceData[i]", data);
}

void WriteStsRecord(const StsRecord& r, M3& m3) {
  ReferenceLine(m3, "AnimationIDsU32", r.animationIds);
  GroupLine(m3, "d1", r.d1);
  // The two 16-bit halves of the record's last word are printed as separate fields.
  FieldLine(m3, "s1", r.s1);
  FieldLine(m3, "s2", r.s2);
}

// The record type sets how the block is cut into elements and the function passed along prints one
// of them, so the two must match.
void M3::DumpSeqs(const TableEntry& entry) {
  RecordArraySection<SeqsRecord>(*this, entry, WriteSeqsRecord);
}

void M3::DumpStg(const TableEntry& entry) {
  RecordArraySection<StgRecord>(*this, entry, WriteStgRecord);
}

void M3::DumpStc(const TableEntry& entry) {
  RecordArraySection<StcRecord>(*this, entry, WriteStcRecord);
}

void M3::DumpSts(const TableEntry& entry) {
  RecordArraySection<StsRecord>(*this, entry, WriteStsRecord);
}

}  // namespace quorbel
