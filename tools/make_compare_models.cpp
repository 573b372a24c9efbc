// Writes the models that the compare engine's tests compare, into the
// directory given: base.m3 and three copies of it, each changed in one way
// (see Variant). The base holds records with references (two SD3V records,
// an STS_ record), primitive arrays (I32_, VEC3, three U32_ blocks), a
// group of words (STS_'s d1) and text (CHAR).
#include <cstdio>
#include <string>

#include "m3builder/m3_builder.h"
#include "m3builder/model_file.h"

namespace {

using quorbel::Reference;
using quorbel::builder::ByteWriter;
using quorbel::builder::M3Builder;

enum class Variant {
  kBase,
  // The second SD3V record's TimeLength: 500 in the base, 750 here.
  kField,
  // The first U32_ block holds 1, 2, 3, 4 in the base and 1, 2, 3, 4, 5
  // here; the STS_ record's reference to it counts 5. The block takes 16
  // bytes more with its padding, so every later block lies 16 bytes on.
  kArray,
  // A REAL block of 0.5 and 1 inserted as entry 1, before the CHAR: every
  // later block lies 16 bytes on, every later entry's index is one more
  // (and every reference to it says so), and the table holds one more.
  kInserted,
};

ByteWriter& AddReference(ByteWriter& writer, Reference reference) {
  return writer.U32(reference.count).U32(reference.index);
}

quorbel::builder::Bytes MakeModel(Variant variant) {
  M3Builder model;
  if (variant == Variant::kInserted)
    model.AddBlock("REAL", 2, ByteWriter().F32(0.5f).F32(1.0f).Take());
  model.AddText("Walk");
  const Reference timeline =
      model.ReferenceTo(model.AddBlock("I32_", 3, ByteWriter().I32(0).I32(333).I32(1000).Take()));
  ByteWriter positions;
  positions.F32(0).F32(0).F32(0).F32(1.5f).F32(-2.0f).F32(0.25f);
  const Reference values = model.ReferenceTo(model.AddBlock("VEC3", 2, positions.Take()));
  ByteWriter ids;
  ids.U32(1).U32(2).U32(3).U32(4);
  if (variant == Variant::kArray) ids.U32(5);
  const std::uint32_t idCount = variant == Variant::kArray ? 5 : 4;
  const Reference animationIds = model.ReferenceTo(model.AddBlock("U32_", idCount, ids.Take()));
  model.AddBlock("U32_", 1, ByteWriter().U32(7).Take());

  // SD3V: timeline, flags, time length, values.
  ByteWriter tracks;
  AddReference(tracks, timeline).U32(0).U32(1000);
  AddReference(tracks, values);
  AddReference(tracks, timeline).U32(1).U32(variant == Variant::kField ? 750 : 500);
  AddReference(tracks, values);
  model.AddBlock("SD3V", 2, tracks.Take());

  // STS_: animation ids, the group d1, s1, s2.
  ByteWriter set;
  AddReference(set, animationIds)
      .U32(0xffffffffu)
      .U32(0xffffffffu)
      .U32(0xffffffffu)
      .U16(65535)
      .U16(0);
  const std::uint32_t sets = model.AddBlock("STS_", 1, set.Take());
  model.AddBlock("U32_", 2, ByteWriter().U32(8).U32(9).Take());
  model.SetRootModel(model.ReferenceTo(sets));
  return model.Build();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("Usage: make_compare_models Directory\n", stderr);
    return 1;
  }
  const std::string directory = argv[1];
  const std::pair<const char*, Variant> models[] = {
      {"base.m3", Variant::kBase},
      {"field.m3", Variant::kField},
      {"array.m3", Variant::kArray},
      {"inserted.m3", Variant::kInserted},
  };
  for (const auto& [name, variant] : models) {
    if (!quorbel::builder::WriteModelFile((directory + "/" + name).c_str(), MakeModel(variant)))
      return 1;
  }
  return 0;
}
