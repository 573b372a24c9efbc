// Records of the MATM, MAT_ and LAYR blocks, made from bytes: each word
// holds its own offset (the flags of animation references each their own
// half, floats their offset plus one half), so that every line below reads
// against the Offset column of its layout table.
#include <gtest/gtest.h>

#include <string>

#include "record_lines.h"

namespace quorbel::testing {
namespace {

RecordCase MaterialGroup() {
  return {"MATM", OffsetRecord(8).U32(0, 0xFFFFFFFF).Take(),
          "<b>Size = </b>4294967295</br><b>MaterialIndex = </b>4</br>"};
}

// Thirteen layer references under one label, whatever they hold.
RecordCase Material() {
  std::string layers;
  for (std::uint32_t at = 48; at != 152; at += 8) layers += RefLine("Layers[i]", at, at + 4);
  return {"MAT_", OffsetRecord(212).Floats(40, 2).U32(208, 0xFFFFFFFF).Take(),
          Lines({
              RefLine("MaterialNameCHAR", 0, 4),
              "<b>d1 = {</b>8 c 10 14 18 1c 20 24 }</br>",
              "<b>x = </b>40.5</br>",
              "<b>y = </b>44.5</br>",
              layers,
              "<b>d2 = {</b>98 9c a0 a4 a8 ac b0 b4 b8 bc c0 c4 c8 cc ffffffff }</br>",
          })};
}

// Each array line shows the element just past its array, in the array's
// element type: the flags of the next animation reference (44 + 46 << 16
// for "d2[6]"), or the next field. The words that array lines of floats
// read hold the bits of their offset plus one half (d3 holds 60.5, so
// "f1[2]" shows 60.5). d5 and d17 hold -88 and -328; "f9[2]" would lie past
// the record and shows 0.
RecordCase Layer() {
  return {"LAYR",
          OffsetRecord(352)
              .U32(0, 0xFFFFFFFF)
              .Halves(12)
              .Halves(44)
              .Floats(52, 3)
              .Halves(64)
              .U32(88, std::uint32_t(-88))
              .Halves(112)
              .Halves(132)
              .Halves(160)
              .Halves(176)
              .Floats(184, 3)
              .Halves(204)
              .Floats(212, 1)
              .Floats(220, 1)
              .Halves(240)
              .Floats(248, 5)
              .Halves(268)
              .Halves(288)
              .Floats(296, 3)
              .Halves(308)
              .Floats(316, 3)
              .U32(328, std::uint32_t(-328))
              .Floats(336, 1)
              .Floats(344, 2)
              .Take(),
          Lines({
              "<b>d1 = </b>4294967295</br>",     RefLine("LayerNameCHAR", 4, 8),
              AnimLine("ar1", 12, 14, "10"),     "<b>d2[6] = </b>3014700</br>",
              AnimLine("ar2", 44, 46, "30"),     "<b>f1[2] = </b>60.5</br>",
              "<b>d3 = </b>1114767360</br>",     AnimLine("ar3", 64, 66, "44"),
              "<b>d4[4] = </b>4294967208</br>",  "<b>d5 = </b>-88</br>",
              "<b>d6[5] = </b>7471216</br>",     AnimLine("ar4", 112, 114, "74"),
              "<b>d7[3] = </b>8781956</br>",     AnimLine("ar5", 132, 134, "88"),
              "<b>d8[5] = </b>10616992</br>",    AnimLine("ar6", 160, 162, "a4"),
              "<b>d9[2] = </b>11665584</br>",    AnimLine("ar7", 176, 178, "b4"),
              "<b>f2[2] = </b>192.5</br>",       "<b>d10[3] = </b>13500620</br>",
              AnimLine("ar8", 204, 206, "d0"),   "<b>f3 = </b>212.5</br>",
              "<b>d11 = </b>216</br>",           "<b>f4 = </b>220.5</br>",
              "<b>d12[4] = </b>15859952</br>",   AnimLine("ar9", 240, 242, "f4"),
              "<b>f5[4] = </b>264.5</br>",       "<b>d13 = </b>1132740608</br>",
              AnimLine("ar10", 268, 270, "110"), "<b>d14[3] = </b>19005728</br>",
              AnimLine("ar11", 288, 290, "124"), "<b>f6[2] = </b>304.5</br>",
              "<b>d15 = </b>1134051328</br>",    AnimLine("ar12", 308, 310, "138"),
              "<b>f7[2] = </b>324.5</br>",       "<b>d16 = </b>1134706688</br>",
              "<b>d17 = </b>-328</br>",          "<b>d18 = </b>332</br>",
              "<b>f8 = </b>336.5</br>",          "<b>d19 = </b>340</br>",
              "<b>f9[2] = </b>0</br>",
          })};
}

TEST(MaterialRecords, EveryFieldAtItsOffset) {
  for (const RecordCase& c : {MaterialGroup(), Material(), Layer()}) ExpectRecordLines(c);
}

}  // namespace
}  // namespace quorbel::testing
