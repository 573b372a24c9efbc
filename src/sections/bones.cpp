// Sections of the bone, attachment and event record blocks.
#include "sections/bones.h"

#include "report/forms.h"
#include "report/section_shapes.h"

namespace quorbel {

// The lines follow the order of the record's fields, and every field has one, so a field added to
// the record needs its line at the matching place.
void WriteBoneRecord(const BoneRecord& r, M3& m3) {
  FieldLine(m3, "d1", r.d1);
  ReferenceLine(m3, "BoneNameCHAR", r.boneName);
  FieldLine(m3, "Flags", r.flags);
  // Signed, unlike s1 after it: for the stored bytes FF FF, ValueText gives -1 for an int16_t and
  // 65535 for a uint16_t.
  FieldLine(m3, "ParentIndex", r.parentIndex);
  FieldLine(m3, "s1", r.s1);
  AnimationReferenceLine(m3, "TranslationAnimation", r.translationAnimation);
  FieldLine(m3, "Translation", r.translation);
  GroupLine(m3, "d2", r.d2);
  AnimationReferenceLine(m3, "RotationAnimation", r.rotationAnimation);
  FieldLine(m3, "Rotation", r.rotation);
  GroupLine(m3, "d3", r.d3);
  FieldLine(m3, "f1", r.f1);
  FieldLine(m3, "d4", r.d4);
  AnimationReferenceLine(m3, "ScaleAnimation", r.scaleAnimation);
  FieldLine(m3, "Scale", r.scale);
  FieldLine(m3, "v1", r.v1);
  GroupLine(m3, "d5", r.d5);
}

void WriteAttRecord(const AttRecord& r, M3& m3) {
  FieldLine(m3, "d1", r.d1);
  ReferenceLine(m3, "AttachmentNameCHAR", r.attachmentName);
  FieldLine(m3, "BoneIndex", r.boneIndex);
}

// Each array line shows the element just past its array, the one that its
// label names by index.
void WriteEvntRecord(const EvntRecord& r, M3& m3) {
  ReferenceLine(m3, "EventNameCHAR", r.eventName);
  // s1 ends at byte 16, where the matrix begins, so the value shown comes from the first two bytes
  // of the matrix, read as an int16_t.
  FieldLine(m3, "s1[4]", ElementAfter(r, r.s1));
  FieldLine(m3, "Matrix", r.matrix);
  FieldLine(m3, "d1 [4]", ElementAfter(r, r.d1));
}

void M3::DumpBone(const TableEntry& entry) {
  // No record is written when AdmitShownBlock turns the entry down. The printer is passed by name,
  // as its parameters match the call that RecordArraySection makes.
  RecordArraySection<BoneRecord>(*this, entry, WriteBoneRecord);
}

void M3::DumpAtt(const TableEntry& entry) {
  RecordArraySection<AttRecord>(*this, entry, WriteAttRecord);
}

void M3::DumpEvnt(const TableEntry& entry) {
  RecordArraySection<EvntRecord>(*this, entry, WriteEvntRecord);
}

}  // namespace quorbel
