// The section of the MODL entry: the model record.
#include "sections/model.h"

#include "report/chunked_read.h"
#include "report/forms.h"

namespace quorbel {

// Prints the members in the order of the record, each exactly once. The labels are text of the
// report and do not always match the member names, so renaming a member must leave its label
// alone.
void WriteModlRecord(const ModlRecord& r, M3& m3) {
  ReferenceLine(m3, "MaxFilenameCHAR", r.maxFilename);
  FieldLine(m3, "Version", r.version);
  ReferenceLine(m3, "SequencesSEQS", r.sequences);
  ReferenceLine(m3, "SequencesSTC", r.sequencesStc);
  ReferenceLine(m3, "SequencesSTG", r.sequencesStg);
  // Arrays go to GroupLine whole, so the length comes from the member's declaration and no count
  // is repeated here.
  GroupLine(m3, "Unknown0", r.unknown0);
  ReferenceLine(m3, "SequencesSTS", r.sequencesSts);
  ReferenceLine(m3, "BonesBONE", r.bones);
  FieldLine(m3, "Unknown1", r.unknown1);
  FieldLine(m3, "Flags", r.flags);
  ReferenceLine(m3, "VerticesU8", r.vertices);
  ReferenceLine(m3, "GeometryDIV", r.geometry);
  ReferenceLine(m3, "BoneLookupU16", r.boneLookup);
  // This is the box at offset 96; the second one, at 488, is printed much later under the label
  // Bounds1, which keeps the two apart.
  FieldLine(m3, "Bounds", r.bounds);
  GroupLine(m3, "Unknown2", r.unknown2);
  ReferenceLine(m3, "AttachmentATT", r.attachments);
  ReferenceLine(m3, "AttachmentLookupU16", r.attachmentLookup);
  ReferenceLine(m3, "Lights", r.lights);
  ReferenceLine(m3, "SHBX", r.shbx);
  ReferenceLine(m3, "Cameras", r.cameras);
  // The letter in this label, as in B_I32, C_U16 and D_U16, is all that tells these references
  // apart in the report, since their members have no better names.
  ReferenceLine(m3, "A_U16", r.unknownA);
  ReferenceLine(m3, "MaterialGroupsMATM", r.materialGroups);
  ReferenceLine(m3, "MaterialMAT", r.materials);
  ReferenceLine(m3, "DIS", r.dis);
  ReferenceLine(m3, "CMP", r.cmp);
  ReferenceLine(m3, "TER", r.ter);
  ReferenceLine(m3, "VOL", r.vol);
  GroupLine(m3, "Unknown3", r.unknown3);
  ReferenceLine(m3, "CREP", r.crep);
  ReferenceLine(m3, "PAR", r.par);
  ReferenceLine(m3, "PARC", r.parc);
  ReferenceLine(m3, "RIB", r.rib);
  ReferenceLine(m3, "PROJ", r.proj);
  // The label is shorter than the member name: forces appears in the report as FOR.
  ReferenceLine(m3, "FOR", r.forces);
  ReferenceLine(m3, "WRP", r.wrp);
  GroupLine(m3, "Unknown4", r.unknown4);
  ReferenceLine(m3, "PHRB", r.phrb);
  GroupLine(m3, "Unknown5", r.unknown5);
  ReferenceLine(m3, "IKJT", r.ikjt);
  GroupLine(m3, "Unknown6", r.unknown6);
  ReferenceLine(m3, "PATU", r.patu);
  ReferenceLine(m3, "TRGD", r.trgd);
  ReferenceLine(m3, "BonesIREF", r.bonesIref);
  ReferenceLine(m3, "B_I32", r.unknownB);
  FieldLine(m3, "Matrix", r.matrix);
  FieldLine(m3, "Bounds1", r.bounds1);
  ReferenceLine(m3, "SSGS", r.ssgs);
  ReferenceLine(m3, "ATVL", r.atvl);
  ReferenceLine(m3, "C_U16", r.unknownC);
  ReferenceLine(m3, "D_U16", r.unknownD);
  ReferenceLine(m3, "BBSC", r.bbsc);
  ReferenceLine(m3, "TDM", r.tdm);
  GroupLine(m3, "Unknown7", r.unknown7);
}

// One record at the entry's offset, whatever the entry's count, and no
// separator after it.
void M3::DumpModl(const TableEntry& entry) {
  // WriteModlRecord runs only when ReadOneRecord returns true, so no line is printed from a record
  // that was not filled. This object serves both as the source of the bytes and as the target of
  // the lines.
  ModlRecord record;
  if (ReadOneRecord(*this, entry, record)) WriteModlRecord(record, *this);
}

}  // namespace quorbel
