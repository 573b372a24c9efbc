// Sections of the geometry record blocks.
#include "sections/geometry.h"

#include "report/forms.h"
#include "report/section_shapes.h"

namespace quorbel {

void WriteDivRecord(const DivRecord& r, M3& m3) {
  ReferenceLine(m3, "FacesU16", r.faces);
  ReferenceLine(m3, "RegionsREGN", r.regions);
  ReferenceLine(m3, "MaterialsBAT", r.materials);
  ReferenceLine(m3, "MSEC", r.msec);
  FieldLine(m3, "unk", r.unk);
}

// The 16-bit fields are widened to uint32_t by ValueText before they are written, so a count of
// 65535 reads as such and is never negative.
void WriteRegnRecord(const RegnRecord& r, M3& m3) {
  FieldLine(m3, "d1", r.d1);
  FieldLine(m3, "VertexStart", r.vertexStart);
  FieldLine(m3, "VertexCount", r.vertexCount);
  FieldLine(m3, "IndexStart", r.indexStart);
  FieldLine(m3, "IndexCount", r.indexCount);
  FieldLine(m3, "MaxBoneSize", r.maxBoneSize);
  FieldLine(m3, "BoneStart", r.boneStart);
  FieldLine(m3, "BoneCount", r.boneCount);
  GroupLine(m3, "s1", r.s1);
}

// The record's last two bytes are not shown.
void WriteBatRecord(const BatRecord& r, M3& m3) {
  FieldLine(m3, "d1", r.d1);
  FieldLine(m3, "RegionIndex", r.regionIndex);
  // s1 is stored between the two indexes, and its line keeps that place.
  GroupLine(m3, "s1", r.s1);
  FieldLine(m3, "MaterialIndex", r.materialIndex);
  FieldLine(m3, "s2", r.s2);
}

void WriteMsecRecord(const MsecRecord& r, M3& m3) {
  FieldLine(m3, "d1", r.d1);
  AnimationReferenceLine(m3, "BoundsAnimation", r.boundsAnimation);
  // These labels index real elements, 0 and 1 of two, whereas the indexed labels of the event
  // record name the element past an array.
  FieldLine(m3, "ext1[0]", r.ext1[0]);
  FieldLine(m3, "ext1[1]", r.ext1[1]);
  GroupLine(m3, "d2", r.d2);
}

// The record type has to be spelled out because the template cannot deduce it from the printer.
// The two must agree, or the call to the printer does not compile.
void M3::DumpDiv(const TableEntry& entry) {
  RecordArraySection<DivRecord>(*this, entry, WriteDivRecord);
}

void M3::DumpRegn(const TableEntry& entry) {
  RecordArraySection<RegnRecord>(*this, entry, WriteRegnRecord);
}

// BatRecord includes the two bytes that its printer skips, so the step to the next record is still
// the full 16 bytes.
void M3::DumpBat(const TableEntry& entry) {
  RecordArraySection<BatRecord>(*this, entry, WriteBatRecord);
}

void M3::DumpMsec(const TableEntry& entry) {
  RecordArraySection<MsecRecord>(*this, entry, WriteMsecRecord);
}

}  // namespace quorbel
