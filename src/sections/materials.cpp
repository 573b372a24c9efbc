// Sections of the material record blocks.
#include "sections/materials.h"

#include "report/forms.h"
#include "report/section_shapes.h"

namespace quorbel {

void WriteMatmRecord(const MatmRecord& r, M3& m3) {
  FieldLine(m3, "Size", r.size);
  FieldLine(m3, "MaterialIndex", r.materialIndex);
}

// All thirteen layer references carry the same label.
void WriteMatRecord(const MatRecord& r, M3& m3) {
  ReferenceLine(m3, "MaterialNameCHAR", r.materialName);
  // Takes the whole array, unlike the array lines of WriteLayrRecord, which pick out a single
  // element.
  GroupLine(m3, "d1", r.d1);
  FieldLine(m3, "x", r.x);
  FieldLine(m3, "y", r.y);
  // The loop takes its length from the array, so a change to the record's layer count needs no
  // change here. The "[i]" is literal text, so only position tells the layers apart: the first
  // line after "y" is layer 0.
  for (const Reference& layer : r.layers) ReferenceLine(m3, "Layers[i]", layer);
  GroupLine(m3, "d2", r.d2);
}

// Each array line shows the element just past its array, the one that its
// label names by index.
void WriteLayrRecord(const LayrRecord& r, M3& m3) {
  FieldLine(m3, "d1", r.d1);
  ReferenceLine(m3, "LayerNameCHAR", r.layerName);
  AnimationReferenceLine(m3, "ar1", r.ar1);
  // The label's index equals the length of the array: d2 holds elements 0 to 5, and the line shows
  // what follows them, read as the same element type. None of the six is shown.
  FieldLine(m3, "d2[6]", ElementAfter(r, r.d2));
  AnimationReferenceLine(m3, "ar2", r.ar2);
  FieldLine(m3, "f1[2]", ElementAfter(r, r.f1));
  FieldLine(m3, "d3", r.d3);
  AnimationReferenceLine(m3, "ar3", r.ar3);
  FieldLine(m3, "d4[4]", ElementAfter(r, r.d4));
  FieldLine(m3, "d5", r.d5);
  FieldLine(m3, "d6[5]", ElementAfter(r, r.d6));
  AnimationReferenceLine(m3, "ar4", r.ar4);
  FieldLine(m3, "d7[3]", ElementAfter(r, r.d7));
  AnimationReferenceLine(m3, "ar5", r.ar5);
  FieldLine(m3, "d8[5]", ElementAfter(r, r.d8));
  AnimationReferenceLine(m3, "ar6", r.ar6);
  FieldLine(m3, "d9[2]", ElementAfter(r, r.d9));
  AnimationReferenceLine(m3, "ar7", r.ar7);
  FieldLine(m3, "f2[2]", ElementAfter(r, r.f2));
  FieldLine(m3, "d10[3]", ElementAfter(r, r.d10));
  AnimationReferenceLine(m3, "ar8", r.ar8);
  // Labels without an index, such as this one, show the field's own value.
  FieldLine(m3, "f3", r.f3);
  FieldLine(m3, "d11", r.d11);
  FieldLine(m3, "f4", r.f4);
  FieldLine(m3, "d12[4]", ElementAfter(r, r.d12));
  AnimationReferenceLine(m3, "ar9", r.ar9);
  // Labels are plain strings that the compiler does not compare with the array. If the length of
  // f5 changes, ElementAfter follows the new end by itself, but the 4 in the label has to be
  // edited by hand.
  FieldLine(m3, "f5[4]", ElementAfter(r, r.f5));
  FieldLine(m3, "d13", r.d13);
  AnimationReferenceLine(m3, "ar10", r.ar10);
  FieldLine(m3, "d14[3]", ElementAfter(r, r.d14));
  AnimationReferenceLine(m3, "ar11", r.ar11);
  FieldLine(m3, "f6[2]", ElementAfter(r, r.f6));
  FieldLine(m3, "d15", r.d15);
  AnimationReferenceLine(m3, "ar12", r.ar12);
  FieldLine(m3, "f7[2]", ElementAfter(r, r.f7));
  FieldLine(m3, "d16", r.d16);
  FieldLine(m3, "d17", r.d17);
  FieldLine(m3, "d18", r.d18);
  FieldLine(m3, "f8", r.f8);
  FieldLine(m3, "d19", r.d19);
  FieldLine(m3, "f9[2]", ElementAfter(r, r.f9));
}

// Reached through the tag MATM, while MAT_ leads to DumpMat. The two tags look alike but have
// different records and printers, so they can't share a section.
void M3::DumpMatm(const TableEntry& entry) {
  RecordArraySection<MatmRecord>(*this, entry, WriteMatmRecord);
}

void M3::DumpMat(const TableEntry& entry) {
  RecordArraySection<MatRecord>(*this, entry, WriteMatRecord);
}

// Like the other record sections, this one leaves the walk over the block and the separators to
// RecordArraySection; the printer writes the lines of one record only.
void M3::DumpLayr(const TableEntry& entry) {
  RecordArraySection<LayrRecord>(*this, entry, WriteLayrRecord);
}

}  // namespace quorbel
