// Large plausible M3 models for benchmarks, generated from a seed and
// streamed out piece by piece, so that a model of a GiB needs no more than
// a MiB of memory to make.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "m3builder/m3_builder.h"

namespace quorbel::benchmodel {

enum class ModelKind {
  // Vertex bytes, faces, key frame timelines, float, vector, quaternion and
  // matrix arrays, names, and a few thousand records of every record tag
  // per 64 MiB.
  kMixed,
  // Only float arrays: REAL, VEC2, VEC3, VEC4, QUAT, IREF and BNDS.
  kFloats,
  // Only integer arrays: U8__, U16_, I32_ and U32_.
  kIntegers,
  // One single VEC3 block filling the whole size.
  kVec3Block,
};

// "mixed", "floats", "integers", "vec3".
std::optional<ModelKind> ModelKindNamed(std::string_view name);

using WriteBytes = std::function<void(std::span<const std::uint8_t>)>;

// Writes a model of about `bytes` bytes (at least a few KiB, at most 3 GiB),
// the same for the same kind, size and seed.
void GenerateModel(ModelKind kind, std::uint64_t bytes, std::uint64_t seed,
                   const WriteBytes& write);

builder::Bytes GenerateModel(ModelKind kind, std::uint64_t bytes, std::uint64_t seed);

}  // namespace quorbel::benchmodel
