// Records of the DIV_, REGN, BAT_ and MSEC blocks, made from bytes: each
// word holds its own offset (16-bit fields and the flags of animation
// references each their own half, floats their offset plus one half), so
// that every line below reads against the Offset column of its layout table.
#include <gtest/gtest.h>

#include "record_lines.h"

namespace quorbel::testing {
namespace {

RecordCase Division() {
  return {"DIV_", OffsetRecord(36).U32(32, 0xFFFFFFFF).Take(),
          Lines({
              RefLine("FacesU16", 0, 4),
              RefLine("RegionsREGN", 8, 12),
              RefLine("MaterialsBAT", 16, 20),
              RefLine("MSEC", 24, 28),
              "<b>unk = </b>4294967295</br>",
          })};
}

// Unsigned throughout: d1 holds all ones, BoneStart 0xFFFF.
RecordCase Region() {
  return {"REGN",
          OffsetRecord(28)
              .U32(0, 0xFFFFFFFF)
              .Halves(4)
              .Halves(16)
              .U16(18, 0xFFFF)
              .Halves(20)
              .Halves(24)
              .Take(),
          Lines({
              "<b>d1 = </b>4294967295</br>",
              "<b>VertexStart = </b>4</br>",
              "<b>VertexCount = </b>6</br>",
              "<b>IndexStart = </b>8</br>",
              "<b>IndexCount = </b>12</br>",
              "<b>MaxBoneSize = </b>16</br>",
              "<b>BoneStart = </b>65535</br>",
              "<b>BoneCount = </b>20</br>",
              "<b>s1 = {</b>16 18 1a }</br>",
          })};
}

// The last two bytes, at 14, are not shown; s2 holds 0xFFFF.
RecordCase Batch() {
  return {"BAT_", OffsetRecord(16).Halves(4).Halves(8).U16(12, 0xFFFF).U16(14, 14).Take(),
          Lines({
              "<b>d1 = </b>0</br>",
              "<b>RegionIndex = </b>4</br>",
              "<b>s1 = {</b>6 8 }</br>",
              "<b>MaterialIndex = </b>10</br>",
              "<b>s2 = </b>65535</br>",
          })};
}

RecordCase MeshSection() {
  return {"MSEC", OffsetRecord(68).Halves(4).Floats(12, 6).U32(64, 0xFFFFFFFF).Take(),
          Lines({
              "<b>d1 = </b>0</br>",
              AnimLine("BoundsAnimation", 4, 6, "8"),
              "<b>ext1[0] = </b>(12.5, 16.5, 20.5)</br>",
              "<b>ext1[1] = </b>(24.5, 28.5, 32.5)</br>",
              "<b>d2 = {</b>24 28 2c 30 34 38 3c ffffffff }</br>",
          })};
}

TEST(GeometryRecords, EveryFieldAtItsOffset) {
  for (const RecordCase& c : {Division(), Region(), Batch(), MeshSection()}) ExpectRecordLines(c);
}

}  // namespace
}  // namespace quorbel::testing
