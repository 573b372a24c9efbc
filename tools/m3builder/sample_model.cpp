#include "m3builder/sample_model.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "m3/values.h"
#include "sections/bones.h"
#include "sections/geometry.h"
#include "sections/materials.h"

namespace quorbel::builder {

namespace {

template <typename T, std::size_t N>
std::uint32_t AddArray(M3Builder& model, std::string_view tag, const std::array<T, N>& values) {
  return model.AddRecords(tag, std::span<const T>(values));
}

}  // namespace

Bytes MakeSampleModel() {
  M3Builder model;
  const std::uint32_t name = model.AddText("Models/Sample/Quorbel.m3");
  const std::array<std::uint8_t, 24> vertexBytes = {
      0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xbf, 0xff, 0x00, 0x00, 0x7f,
      'Q',  '<',  '&',  '>',  0x10, 0x20, 0x30, 0x40};
  const std::uint32_t vertices = AddArray(model, "U8__", vertexBytes);
  const std::uint32_t faces = AddArray(model, "U16_", std::array<std::uint16_t, 6>{0, 1, 2, 2, 1, 3});
  const std::uint32_t keys = AddArray(model, "I32_", std::array<std::int32_t, 3>{0, 333, 1000});
  const std::uint32_t ids = AddArray(model, "U32_", std::array<std::uint32_t, 2>{0x5a7e0001u, 0xffffffffu});
  const std::uint32_t reals = AddArray(model, "REAL", std::array<float, 3>{0.0f, 0.5f, 1.0f});
  const std::uint32_t uvs = AddArray(model, "VEC2", std::array<Vec2, 2>{{{0.0f, 1.0f}, {0.5f, 0.25f}}});
  const std::uint32_t positions =
      AddArray(model, "VEC3", std::array<Vec3, 2>{{{0.0f, 0.0f, 0.0f}, {1.5f, -2.0f, 0.333333f}}});
  const std::uint32_t colours = AddArray(model, "VEC4", std::array<Quad, 1>{{{0.25f, 0.5f, 0.75f, 1.0f}}});
  const std::uint32_t rotations = AddArray(model, "QUAT", std::array<Quad, 2>{{{0, 0, 0, 1}, {0, 0.707107f, 0, 0.707107f}}});
  Matrix identity{};
  for (int i = 0; i != 4; ++i) identity.m[5 * i] = 1.0f;
  const std::uint32_t bindPoses = AddArray(model, "IREF", std::array<Matrix, 1>{identity});
  const std::uint32_t extents = AddArray(model, "BNDS", std::array<Bounds, 1>{{{{-1, -1, 0}, {1, 1, 2}, 1.5f}}});

  // A CHAR block holding `text`, and the reference that names it.
  const auto text = [&model](std::string_view chars) {
    return Reference{std::uint32_t(chars.size() + 1), model.AddText(chars)};
  };

  // Geometry: one division whose one region covers the four vertices and the
  // two triangles of `faces`, drawn by one batch with material 0.
  const std::uint32_t regions =
      model.AddRecord("REGN", RegnRecord{0, 0, 4, 0, 6, 1, 0, 2, {0, 0, 0}});
  const std::uint32_t batches = model.AddRecord("BAT_", BatRecord{0, 0, {0, 0}, 0, 0xffff, {0, 0}});
  const std::uint32_t meshSections =
      model.AddRecord("MSEC", MsecRecord{0, {0, 0, 0x5a7e0020}, {{-1, -1, 0}, {1, 1, 2}}, {}});
  const std::uint32_t division = model.AddRecord(
      "DIV_", DivRecord{{6, faces}, {1, regions}, {1, batches}, {1, meshSections}, 1});

  // Bones: a root and an arm below it, an attachment on the arm, an event.
  const auto bone = [&text](std::string_view name, std::int16_t parent, Vec3 translation,
                            Quad rotation) {
    BoneRecord record{};
    record.d1 = 0xffffffff;
    record.boneName = text(name);
    record.parentIndex = parent;
    record.translation = translation;
    record.rotation = rotation;
    record.scale = Vec3{1, 1, 1};
    record.v1 = Vec3{1, 1, 1};
    return record;
  };
  std::array<BoneRecord, 2> boneRecords = {
      bone("Bone_Root", -1, {0, 0, 0}, {0, 0, 0, 1}),
      bone("Bone_Arm", 0, {0, 0, 1}, {0, 0.707107f, 0, 0.707107f})};
  boneRecords[0].translationAnimation = AnimationReference{0, 6, 0x5a7e0001};
  boneRecords[1].flags = 512;
  boneRecords[1].rotationAnimation = AnimationReference{0, 6, 0x5a7e0002};
  const std::uint32_t bones = AddArray(model, "BONE", boneRecords);
  const std::uint32_t attachments = model.AddRecord("ATT_", AttRecord{-1, text("Ref_Hand"), 1});
  model.AddRecord("EVNT", EvntRecord{text("Evt_Step"), {-1, 0, 0, 0}, identity, {4, 0, 0, 0}});

  // Materials: one material group naming material 0, whose first layer is
  // the diffuse texture.
  LayrRecord layer{};
  layer.layerName = text("Textures/Sample_Diffuse.dds");
  AnimationReference* const animated[] = {&layer.ar1, &layer.ar2,  &layer.ar3,  &layer.ar4,
                                          &layer.ar5, &layer.ar6,  &layer.ar7,  &layer.ar8,
                                          &layer.ar9, &layer.ar10, &layer.ar11, &layer.ar12};
  for (std::uint32_t k = 0; k != 12; ++k) *animated[k] = AnimationReference{0, 0, 0x5a7e0010 + k};
  layer.d5 = -1;
  layer.f3 = 1;
  layer.f4 = 1;
  layer.d17 = -1;
  layer.f8 = 0.5f;
  const std::uint32_t layers = model.AddRecord("LAYR", layer);
  MatRecord material{};
  material.materialName = text("Mat_Skin");
  material.x = 1;
  material.y = 1;
  material.layers[0] = Reference{1, layers};
  const std::uint32_t materials = model.AddRecord("MAT_", material);
  const std::uint32_t materialGroups = model.AddRecord("MATM", MatmRecord{1, 0});

  // The model record: its references at their places in the 576 bytes.
  Bytes modl(576, 0);
  const auto put = [&modl](std::size_t offset, const auto& value) {
    std::memcpy(modl.data() + offset, &value, sizeof value);
  };
  put(0, Reference{23, name});
  put(8, std::uint32_t{23});
  put(56, Reference{2, bones});
  put(72, Reference{24, vertices});
  put(80, Reference{1, division});
  put(88, Reference{6, faces});
  put(176, Reference{1, attachments});
  put(224, Reference{1, materialGroups});
  put(232, Reference{1, materials});
  put(408, Reference{1, bindPoses});
  put(416, Reference{3, keys});
  put(532, Reference{2, ids});
  put(540, Reference{3, reals});
  put(548, Reference{2, uvs});
  put(556, Reference{2, positions});
  put(564, std::uint32_t{colours});
  put(568, std::uint32_t{rotations});
  put(572, std::uint32_t{extents});
  model.SetRootModel(Reference{1, model.AddBlock("MODL", 1, std::move(modl), 23)});
  return model.Build();
}

}  // namespace quorbel::builder
