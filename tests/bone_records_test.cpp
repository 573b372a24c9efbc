// Sections of the BONE, ATT_ and EVNT record blocks.
#include <gtest/gtest.h>

#include "record_lines.h"
#include "sections/bones.h"

namespace quorbel::testing {
namespace {

TEST(BoneRecords, BoneShowsEveryFieldInStoredOrder) {
  const std::array<BoneRecord, 1> bone = {{{
      .d1 = 4294967295u,
      .boneName = {2, 3},
      .flags = 0x20,
      .parentIndex = -1,
      .s1 = 65535,
      .translationAnimation = {6, 7, 0x8},
      .translation = {1.5f, 2.5f, 3.5f},
      .d2 = {0xa, 0xb, 0xc, 0xd},
      .rotationAnimation = {14, 15, 0x10},
      .rotation = {0, 0, 0, 1},
      .d3 = {0x11, 0x12, 0x13},
      .f1 = 0.25f,
      .d4 = 21,
      .scaleAnimation = {22, 23, 0x18},
      .scale = {-1, -2, -3},
      .v1 = {0.125f, 8, 9},
      .d5 = {0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0xffffffff},
  }}};
  // clang-format off
  const std::string record = Lines({
      "<b>d1 = </b>4294967295</br>",
      RefLine("BoneNameCHAR", 2, 3),
      "<b>Flags = </b>32</br>",
      "<b>ParentIndex = </b>-1</br>",
      "<b>s1 = </b>65535</br>",
      AnimLine("TranslationAnimation", 6, 7, "8"),
      "<b>Translation = </b>(1.5, 2.5, 3.5)</br>",
      "<b>d2 = {</b>a b c d }</br>",
      AnimLine("RotationAnimation", 14, 15, "10"),
      "<b>Rotation = </b>(1, 0, 0, 0)</br>",
      "<b>d3 = {</b>11 12 13 }</br>",
      "<b>f1 = </b>0.25</br>",
      "<b>d4 = </b>21</br>",
      AnimLine("ScaleAnimation", 22, 23, "18"),
      "<b>Scale = </b>(-1, -2, -3)</br>",
      "<b>v1 = </b>(0.125, 8, 9)</br>",
      "<b>d5 = {</b>1a 1b 1c 1d 1e ffffffff }</br>",
  });
  // clang-format on
  EXPECT_EQ(Body("BONE", bone), record + "</br>");
}

TEST(BoneRecords, AttachmentIntegersAreSigned) {
  const std::array<AttRecord, 2> atts = {{{-1, {2, 3}, -1}, {5, {6, 7}, 2147483647}}};
  EXPECT_EQ(Body("ATT_", atts), "<b>d1 = </b>-1</br>" + RefLine("AttachmentNameCHAR", 2, 3) +
                                    "<b>BoneIndex = </b>-1</br></br>"
                                    "<b>d1 = </b>5</br>" +
                                    RefLine("AttachmentNameCHAR", 6, 7) +
                                    "<b>BoneIndex = </b>2147483647</br></br>");
}

// "s1[4]" shows the i16 at offset 16, the low half of the matrix's first
// float (0.1 is 0x3dcccccd); "d1 [4]" would lie past the record and shows 0,
// also for the first record, whose next bytes are the second record's.
TEST(BoneRecords, EventArrayLinesShowTheElementPastTheArray) {
  Matrix matrix{};
  for (int i = 0; i != 16; ++i) matrix.m[i] = float(i);
  matrix.m[0] = 0.1f;
  const EvntRecord event{{77, 2}, {3, 4, 5, 6}, matrix, {-1, -2, -3, -4}};
  const std::array<EvntRecord, 2> events = {event, event};
  const std::string record =
      RefLine("EventNameCHAR", 77, 2) +
      "<b>s1[4] = </b>-13107</br>"
      "<b>Matrix = </b>[(0.1, 1, 2, 3), (4, 5, 6, 7), (8, 9, 10, 11), (12, 13, 14, 15)]</br>"
      "<b>d1 [4] = </b>0</br>";
  EXPECT_EQ(Body("EVNT", events), record + "</br>" + record + "</br>");
}

}  // namespace
}  // namespace quorbel::testing
