#include "m3builder/sample_model.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "m3/values.h"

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

  // The model record: its references at their places in the 576 bytes.
  Bytes modl(576, 0);
  const auto put = [&modl](std::size_t offset, const auto& value) {
    std::memcpy(modl.data() + offset, &value, sizeof value);
  };
  put(0, Reference{23, name});
  put(8, std::uint32_t{23});
  put(72, Reference{24, vertices});
  put(88, Reference{6, faces});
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
