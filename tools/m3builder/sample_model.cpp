#include "m3builder/sample_model.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "m3/values.h"
#include "sections/animation_data.h"
#include "sections/bones.h"
#include "sections/geometry.h"
#include "sections/materials.h"
#include "sections/model.h"
#include "sections/sequences.h"

namespace quorbel::builder {

namespace {

// A block of the given elements and a reference to it.
template <typename T, std::size_t N>
Reference AddArray(M3Builder& model, std::string_view tag, const std::array<T, N>& values) {
  return model.ReferenceTo(model.AddRecords(tag, std::span<const T>(values)));
}

Reference AddName(M3Builder& model, std::string_view text) {
  return model.ReferenceTo(model.AddText(text));
}

Matrix Identity() {
  Matrix identity{};
  for (int i = 0; i != 4; ++i) identity.m[5 * i] = 1.0f;
  return identity;
}

constexpr Bounds kExtent{{-1, -1, 0}, {1, 1, 2}, 1.5f};

// The arrays that the model record points at directly: its name, the vertex
// bytes, the bone lookup and the bones' matrices.
void AddModelArrays(M3Builder& model, ModlRecord& record) {
  record.maxFilename = AddName(model, "Models/Sample/Quorbel.m3");
  const std::array<std::uint8_t, 24> vertexBytes = {0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x00, 0x00,
                                                    0x00, 0x00, 0x80, 0xbf, 0xff, 0x00, 0x00, 0x7f,
                                                    'Q',  '<',  '&',  '>',  0x10, 0x20, 0x30, 0x40};
  record.vertices = AddArray(model, "U8__", vertexBytes);
  record.boneLookup = AddArray(model, "U16_", std::array<std::uint16_t, 2>{0, 1});
  Matrix raised = Identity();
  raised.m[14] = 0.5f;
  record.bonesIref = AddArray(model, "IREF", std::array<Matrix, 2>{Identity(), raised});
}

// Arrays of kinds that no record of the sample points at yet.
void AddLooseArrays(M3Builder& model) {
  AddArray(model, "VEC2", std::array<Vec2, 2>{{{0.0f, 1.0f}, {0.5f, 0.25f}}});
  AddArray(model, "VEC4", std::array<Quad, 1>{{{0.25f, 0.5f, 0.75f, 1.0f}}});
}

// One animated sequence's tracks over a timeline of three keys, one block of
// each animation data kind; the animation ids name the four animated ones.
struct AnimationTracks {
  std::array<Reference, 5> data;  // SDEV, SD3V, SDR3, SD4Q, SDMB
  Reference ids;
  Reference lookup;
};

AnimationTracks AddAnimationTracks(M3Builder& model, std::uint32_t timeLength) {
  const Reference keys = AddArray(model, "I32_", std::array<std::int32_t, 3>{0, 333, 1000});
  const std::array<Vec3, 3> positions{{{0, 0, 0}, {1.5f, -2.0f, 0.333333f}, {0, 0, 0}}};
  const std::array<float, 3> scales{0.0f, 0.5f, 1.0f};
  const std::array<Quad, 3> rotations{{{0, 0, 0, 1}, {0, 0.707107f, 0, 0.707107f}, {0, 0, 0, 1}}};
  const std::array<Bounds, 3> extents{kExtent, kExtent, kExtent};
  const auto track = [&](std::string_view tag, Reference values) {
    return model.ReferenceTo(
        model.AddRecord(tag, AnimationDataRecord{keys, 0, timeLength, values}));
  };
  AnimationTracks tracks;
  // One footstep event, halfway through.
  const Reference step = AddArray(model, "I32_", std::array<std::int32_t, 1>{500});
  const EvntRecord footstep{AddName(model, "Evt_Step"), {-1, 0, 0, 0}, Identity(), {4, 0, 0, 0}};
  const Reference events = model.ReferenceTo(model.AddRecord("EVNT", footstep));
  tracks.data[0] =
      model.ReferenceTo(model.AddRecord("SDEV", AnimationDataRecord{step, 0, timeLength, events}));
  tracks.data[1] = track("SD3V", AddArray(model, "VEC3", positions));
  tracks.data[2] = track("SDR3", AddArray(model, "REAL", scales));
  tracks.data[3] = track("SD4Q", AddArray(model, "QUAT", rotations));
  tracks.data[4] = track("SDMB", AddArray(model, "BNDS", extents));
  const std::array<std::uint32_t, 4> ids{0x5a7e0001u, 0x5a7e0002u, 0x5a7e0003u, 0x5a7e0004u};
  tracks.ids = AddArray(model, "U32_", ids);
  tracks.lookup = AddArray(model, "U32_", std::array<std::uint32_t, 4>{0, 1, 2, 3});
  return tracks;
}

// Two sequences, Idle (still) and Walk (animated), with the records of
// SEQS, STC_, STG_ and STS_ that describe them.
void AddSequences(M3Builder& model, ModlRecord& record) {
  const Reference idle = AddName(model, "Idle");
  const Reference walk = AddName(model, "Walk");
  const AnimationTracks walking = AddAnimationTracks(model, 1000);

  std::array<SeqsRecord, 2> sequences{};
  sequences[0] = {{0xffffffffu, 0xffffffffu}, idle, 0, 2000, 0, 0, {}, kExtent, {}};
  sequences[1] = {{0xffffffffu, 0xffffffffu}, walk, 0, 1000, 0, 1, {}, kExtent, {}};
  record.sequences = AddArray(model, "SEQS", sequences);

  std::array<StcRecord, 2> collections{};
  collections[0] = {idle, 0, 0, 0, {}, {}, 0, {}};
  collections[1] = {walk, 0, 1, 1, walking.ids, walking.lookup, 0, {}};
  std::copy(walking.data.begin(), walking.data.end(), collections[1].sequenceData);
  record.sequencesStc = AddArray(model, "STC_", collections);

  const std::array<StgRecord, 2> groups{{
      {idle, AddArray(model, "U32_", std::array<std::uint32_t, 1>{0})},
      {walk, AddArray(model, "U32_", std::array<std::uint32_t, 1>{1})},
  }};
  record.sequencesStg = AddArray(model, "STG_", groups);

  const std::array<StsRecord, 1> sets{
      {{walking.ids, {0xffffffffu, 0xffffffffu, 0xffffffffu}, 0xffff, 0}}};
  record.sequencesSts = AddArray(model, "STS_", sets);
}

// One division: its region covers four vertices and the two triangles of its
// faces, drawn by one batch with material 0; its mesh section's bounds
// follow the Walk bounds track.
void AddGeometry(M3Builder& model, ModlRecord& record) {
  const Reference faces = AddArray(model, "U16_", std::array<std::uint16_t, 6>{0, 1, 2, 2, 1, 3});
  const RegnRecord region{0, 0, 4, 0, 6, 1, 0, 2, {0, 0, 0}};
  const BatRecord batch{0, 0, {0, 0}, 0, 0xffff, {0, 0}};
  const MsecRecord meshSection{0, {0, 0, 0x5a7e0004u}, {kExtent.first, kExtent.second}, {}};
  const DivRecord division{faces, model.ReferenceTo(model.AddRecord("REGN", region)),
                           model.ReferenceTo(model.AddRecord("BAT_", batch)),
                           model.ReferenceTo(model.AddRecord("MSEC", meshSection)), 1};
  record.geometry = model.ReferenceTo(model.AddRecord("DIV_", division));
}

// Two bones, to match the bone lookup and the IREF matrices: a root that the
// Walk translation track moves and an arm above it that its rotation track
// turns; and a hand attachment on the arm.
void AddBones(M3Builder& model, ModlRecord& record) {
  const auto bone = [&model](std::string_view name, std::int16_t parent, Vec3 translation) {
    BoneRecord result{};
    result.d1 = 0xffffffffu;
    result.boneName = AddName(model, name);
    result.parentIndex = parent;
    result.translation = translation;
    result.rotation = Quad{0, 0, 0, 1};
    result.scale = Vec3{1, 1, 1};
    result.v1 = Vec3{1, 1, 1};
    return result;
  };
  std::array<BoneRecord, 2> bones = {bone("Bone_Root", -1, {0, 0, 0}),
                                     bone("Bone_Arm", 0, {0, 0, 0.5f})};
  bones[0].translationAnimation = AnimationReference{0, 6, 0x5a7e0001u};
  bones[1].flags = 512;
  bones[1].rotationAnimation = AnimationReference{0, 6, 0x5a7e0003u};
  record.bones = AddArray(model, "BONE", bones);
  const AttRecord hand{-1, AddName(model, "Ref_Hand"), 1};
  record.attachments = model.ReferenceTo(model.AddRecord("ATT_", hand));
}

// One material group naming material 0, whose first layer is the diffuse
// texture, its fade animated by the Walk float track; the other twelve layer
// references are empty.
void AddMaterials(M3Builder& model, ModlRecord& record) {
  LayrRecord layer{};
  layer.layerName = AddName(model, "Textures/Sample_Diffuse.dds");
  layer.ar1 = AnimationReference{0, 6, 0x5a7e0002u};
  layer.d5 = -1;
  layer.f3 = 1;
  layer.f4 = 1;
  layer.d17 = -1;
  layer.f8 = 0.5f;
  MatRecord material{};
  material.materialName = AddName(model, "Mat_Skin");
  material.x = 1;
  material.y = 1;
  material.layers[0] = model.ReferenceTo(model.AddRecord("LAYR", layer));
  record.materials = model.ReferenceTo(model.AddRecord("MAT_", material));
  record.materialGroups = model.ReferenceTo(model.AddRecord("MATM", MatmRecord{1, 0}));
}

}  // namespace

Bytes MakeSampleModel() {
  M3Builder model;
  ModlRecord record{};
  record.version = 23;
  record.flags = 0x180;
  record.bounds = kExtent;
  record.matrix = Identity();
  record.bounds1 = kExtent;
  AddModelArrays(model, record);
  AddLooseArrays(model);
  AddSequences(model, record);
  AddGeometry(model, record);
  AddBones(model, record);
  AddMaterials(model, record);
  model.SetRootModel(Reference{1, model.AddRecord("MODL", record, 23)});
  return model.Build();
}

}  // namespace quorbel::builder
