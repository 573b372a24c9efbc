// Sections of the MATM, MAT_ and LAYR record blocks.
#include <gtest/gtest.h>

#include "record_lines.h"
#include "sections/materials.h"

namespace quorbel::testing {
namespace {

TEST(MaterialRecords, MatmShowsPlainNumbers) {
  const std::array<MatmRecord, 2> groups = {{{4294967295u, 7}, {8, 4294967295u}}};
  EXPECT_EQ(Body("MATM", groups),
            "<b>Size = </b>4294967295</br><b>MaterialIndex = </b>7</br></br>"
            "<b>Size = </b>8</br><b>MaterialIndex = </b>4294967295</br></br>");
}

TEST(MaterialRecords, MatShowsThirteenLayerLinesWithOneLabel) {
  MatRecord material{.materialName = {1, 2},
                     .d1 = {3, 4, 5, 6, 7, 8, 9, 0xa},
                     .x = 1,
                     .y = 0.75f,
                     .layers = {},
                     .d2 = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b,
                            0x1c, 0x1d, 0xffffffff}};
  std::string layers;
  for (std::uint32_t k = 0; k != 13; ++k) {
    if (k != 5) material.layers[k] = Reference{k + 20, k + 40};
    layers += RefLine("Layers[i]", material.layers[k].count, material.layers[k].index);
  }
  const std::array<MatRecord, 1> materials = {material};
  EXPECT_EQ(Body("MAT_", materials),
            RefLine("MaterialNameCHAR", 1, 2) + "<b>d1 = {</b>3 4 5 6 7 8 9 a }</br>" +
                "<b>x = </b>1</br><b>y = </b>0.75</br>" + layers +
                "<b>d2 = {</b>10 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d ffffffff }</br></br>");
}

// Every field distinct. Each array line shows the element just past its
// array, read in the array's element type: the flags words of the next
// animation reference, or the next field; "f9[2]" would lie past the record
// and shows 0, also for the first record, whose next bytes are the second
// record's (its d1, whose bits as a float are a NaN).
TEST(MaterialRecords, LayrShowsFortyOneLinesInStoredOrder) {
  const LayrRecord layer{
      .d1 = 4294967295u,
      .layerName = {1, 2},
      .ar1 = {3, 4, 0x105},
      .d2 = {6, 7, 8, 9, 10, 11},
      .ar2 = {12, 13, 0x10e},
      .f1 = {15.5f, 16.5f},
      .d3 = 0x3f800000,  // 1.0f
      .ar3 = {18, 19, 0x114},
      .d4 = {21, 22, 23, 24},
      .d5 = -1,
      .d6 = {26, 27, 28, 29, 30},
      .ar4 = {31, 32, 0x121},
      .d7 = {34, 35, 36},
      .ar5 = {37, 38, 0x127},
      .d8 = {40, 41, 42, 43, 44},
      .ar6 = {45, 46, 0x12f},
      .d9 = {48, 49},
      .ar7 = {50, 51, 0x134},
      .f2 = {53.5f, 54.5f},
      .d10 = {0x40000000, 56, 57},  // 2.0f first
      .ar8 = {58, 59, 0x13c},
      .f3 = 61.5f,
      .d11 = 62,
      .f4 = 63.25f,
      .d12 = {64, 65, 66, 67},
      .ar9 = {68, 69, 0x146},
      .f5 = {71.5f, 72.5f, 73.5f, 74.5f},
      .d13 = 0x40400000,  // 3.0f
      .ar10 = {76, 77, 0x14e},
      .d14 = {79, 80, 81},
      .ar11 = {82, 83, 0x154},
      .f6 = {85.5f, 86.5f},
      .d15 = 0x40800000,  // 4.0f
      .ar12 = {88, 89, 0x15a},
      .f7 = {91.5f, 92.5f},
      .d16 = 0x40a00000,  // 5.0f
      .d17 = -1,
      .d18 = 94,
      .f8 = 95.125f,
      .d19 = 96,
      .f9 = {97.5f, 98.5f},
  };
  // clang-format off
  const std::string record = Lines({
      "<b>d1 = </b>4294967295</br>",
      RefLine("LayerNameCHAR", 1, 2),
      AnimLine("ar1", 3, 4, "105"),
      "<b>d2[6] = </b>851980</br>",  // 12 + (13 << 16)
      AnimLine("ar2", 12, 13, "10e"),
      "<b>f1[2] = </b>1</br>",
      "<b>d3 = </b>1065353216</br>",
      AnimLine("ar3", 18, 19, "114"),
      "<b>d4[4] = </b>4294967295</br>",
      "<b>d5 = </b>-1</br>",
      "<b>d6[5] = </b>2097183</br>",  // 31 + (32 << 16)
      AnimLine("ar4", 31, 32, "121"),
      "<b>d7[3] = </b>2490405</br>",  // 37 + (38 << 16)
      AnimLine("ar5", 37, 38, "127"),
      "<b>d8[5] = </b>3014701</br>",  // 45 + (46 << 16)
      AnimLine("ar6", 45, 46, "12f"),
      "<b>d9[2] = </b>3342386</br>",  // 50 + (51 << 16)
      AnimLine("ar7", 50, 51, "134"),
      "<b>f2[2] = </b>2</br>",
      "<b>d10[3] = </b>3866682</br>",  // 58 + (59 << 16)
      AnimLine("ar8", 58, 59, "13c"),
      "<b>f3 = </b>61.5</br>",
      "<b>d11 = </b>62</br>",
      "<b>f4 = </b>63.25</br>",
      "<b>d12[4] = </b>4522052</br>",  // 68 + (69 << 16)
      AnimLine("ar9", 68, 69, "146"),
      "<b>f5[4] = </b>3</br>",
      "<b>d13 = </b>1077936128</br>",
      AnimLine("ar10", 76, 77, "14e"),
      "<b>d14[3] = </b>5439570</br>",  // 82 + (83 << 16)
      AnimLine("ar11", 82, 83, "154"),
      "<b>f6[2] = </b>4</br>",
      "<b>d15 = </b>1082130432</br>",
      AnimLine("ar12", 88, 89, "15a"),
      "<b>f7[2] = </b>5</br>",
      "<b>d16 = </b>1084227584</br>",
      "<b>d17 = </b>-1</br>",
      "<b>d18 = </b>94</br>",
      "<b>f8 = </b>95.125</br>",
      "<b>d19 = </b>96</br>",
      "<b>f9[2] = </b>0</br>",
  });
  // clang-format on
  const std::array<LayrRecord, 2> layers = {layer, layer};
  EXPECT_EQ(Body("LAYR", layers), record + "</br>" + record + "</br>");
}

}  // namespace
}  // namespace quorbel::testing
