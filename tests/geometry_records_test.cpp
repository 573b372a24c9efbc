// Sections of the DIV_, REGN, BAT_ and MSEC record blocks.
#include <gtest/gtest.h>

#include "record_lines.h"
#include "sections/geometry.h"

namespace quorbel::testing {
namespace {

using builder::ByteWriter;

TEST(GeometryRecords, DivShowsItsReferences) {
  const std::array<DivRecord, 1> div = {{{{1, 2}, {3, 4}, {5, 6}, {7, 8}, 4294967295u}}};
  EXPECT_EQ(Body("DIV_", div), RefLine("FacesU16", 1, 2) + RefLine("RegionsREGN", 3, 4) +
                                   RefLine("MaterialsBAT", 5, 6) + RefLine("MSEC", 7, 8) +
                                   "<b>unk = </b>4294967295</br></br>");
}

TEST(GeometryRecords, RegnShowsEveryFieldUnsigned) {
  const std::array<RegnRecord, 1> regn = {
      {{4294967295u, 11, 65535, 13, 14, 15, 16, 17, {0x12, 0xab, 0xffff}}}};
  EXPECT_EQ(Body("REGN", regn),
            "<b>d1 = </b>4294967295</br><b>VertexStart = </b>11</br>"
            "<b>VertexCount = </b>65535</br><b>IndexStart = </b>13</br>"
            "<b>IndexCount = </b>14</br><b>MaxBoneSize = </b>15</br>"
            "<b>BoneStart = </b>16</br><b>BoneCount = </b>17</br>"
            "<b>s1 = {</b>12 ab ffff }</br></br>");
}

TEST(GeometryRecords, RegnVertexFieldsAreSixteenBits) {
  const builder::Bytes bytes = ByteWriter().U32(0).U8(1).U8(0).U8(2).U8(0).Fill(20, 0).Take();
  EXPECT_EQ(BlockBody("REGN", 1, bytes),
            "<b>d1 = </b>0</br><b>VertexStart = </b>1</br><b>VertexCount = </b>2</br>"
            "<b>IndexStart = </b>0</br><b>IndexCount = </b>0</br><b>MaxBoneSize = </b>0</br>"
            "<b>BoneStart = </b>0</br><b>BoneCount = </b>0</br><b>s1 = {</b>0 0 0 }</br></br>");
}

TEST(GeometryRecords, BatHidesItsLastTwoBytes) {
  const std::array<BatRecord, 2> bats = {
      {{1, 2, {0x3, 0x1c}, 5, 65535, {0, 0}}, {1, 2, {0x3, 0x1c}, 5, 65535, {0xde, 0xad}}}};
  const std::string record =
      "<b>d1 = </b>1</br><b>RegionIndex = </b>2</br><b>s1 = {</b>3 1c }</br>"
      "<b>MaterialIndex = </b>5</br><b>s2 = </b>65535</br>";
  EXPECT_EQ(Body("BAT_", bats), record + "</br>" + record + "</br>");
}

TEST(GeometryRecords, MsecShowsAnimationAndExtents) {
  const std::array<MsecRecord, 1> msec = {{{1,
                                            {2, 3, 0x1ab},
                                            {{0.5f, -1.5f, 2}, {3, 4.25f, -5}},
                                            {6, 7, 8, 9, 10, 11, 12, 0xffffffff}}}};
  EXPECT_EQ(Body("MSEC", msec),
            "<b>d1 = </b>1</br>" + AnimLine("BoundsAnimation", 2, 3, "1ab") +
                "<b>ext1[0] = </b>(0.5, -1.5, 2)</br><b>ext1[1] = </b>(3, 4.25, -5)</br>"
                "<b>d2 = {</b>6 7 8 9 a b c ffffffff }</br></br>");
}

}  // namespace
}  // namespace quorbel::testing
