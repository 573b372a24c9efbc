// Records of the BONE, ATT_ and EVNT blocks, made from bytes: each word
// holds its own offset (16-bit fields and the flags of animation references
// each their own half, floats their offset plus a fraction), so that every
// line below reads against the Offset column of its layout table.
#include <gtest/gtest.h>

#include "record_lines.h"

namespace quorbel::testing {
namespace {

// ParentIndex and s1 hold 0xFFF0 (-16 signed) and 0xFFFF; d1 all ones, and
// the last word of d5 too.
RecordCase Bone() {
  return {"BONE",
          OffsetRecord(156)
              .U32(0, 0xFFFFFFFF)
              .U16(16, 0xFFF0)
              .U16(18, 0xFFFF)
              .Halves(20)
              .Floats(28, 3)
              .Halves(56)
              .Floats(64, 4)
              .Floats(92, 1)
              .Halves(100)
              .Floats(108, 6)
              .U32(152, 0xFFFFFFFF)
              .Take(),
          Lines({
              "<b>d1 = </b>4294967295</br>",
              RefLine("BoneNameCHAR", 4, 8),
              "<b>Flags = </b>12</br>",
              "<b>ParentIndex = </b>-16</br>",
              "<b>s1 = </b>65535</br>",
              AnimLine("TranslationAnimation", 20, 22, "18"),
              "<b>Translation = </b>(28.5, 32.5, 36.5)</br>",
              "<b>d2 = {</b>28 2c 30 34 }</br>",
              AnimLine("RotationAnimation", 56, 58, "3c"),
              "<b>Rotation = </b>(76.5, 64.5, 68.5, 72.5)</br>",
              "<b>d3 = {</b>50 54 58 }</br>",
              "<b>f1 = </b>92.5</br>",
              "<b>d4 = </b>96</br>",
              AnimLine("ScaleAnimation", 100, 102, "68"),
              "<b>Scale = </b>(108.5, 112.5, 116.5)</br>",
              "<b>v1 = </b>(120.5, 124.5, 128.5)</br>",
              "<b>d5 = {</b>84 88 8c 90 94 ffffffff }</br>",
          })};
}

// Both integers are signed: d1 holds all ones, BoneIndex -12.
RecordCase Attachment() {
  return {"ATT_", OffsetRecord(16).U32(0, 0xFFFFFFFF).U32(12, std::uint32_t(-12)).Take(),
          Lines({
              "<b>d1 = </b>-1</br>",
              RefLine("AttachmentNameCHAR", 4, 8),
              "<b>BoneIndex = </b>-12</br>",
          })};
}

// The matrix floats hold their offset plus 0.1, so that "s1[4]", the i16 at
// offset 16, shows the low half of 16.1 (0x4180cccd): -13107. "d1 [4]" would
// lie past the record and shows 0.
RecordCase Event() {
  return {"EVNT", OffsetRecord(96).Halves(8).Halves(12).Floats(16, 16, 0.1f).Take(),
          Lines({
              RefLine("EventNameCHAR", 0, 4),
              "<b>s1[4] = </b>-13107</br>",
              "<b>Matrix = </b>[(16.1, 20.1, 24.1, 28.1), (32.1, 36.1, 40.1, 44.1), "
              "(48.1, 52.1, 56.1, 60.1), (64.1, 68.1, 72.1, 76.1)]</br>",
              "<b>d1 [4] = </b>0</br>",
          })};
}

TEST(BoneRecords, EveryFieldAtItsOffset) {
  for (const RecordCase& c : {Bone(), Attachment(), Event()}) ExpectRecordLines(c);
}

}  // namespace
}  // namespace quorbel::testing
