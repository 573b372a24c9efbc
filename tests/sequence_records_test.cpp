// The sequence records of SEQS, STG_, STC_ and STS_ blocks: every field in
// stored order, at its offset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record_lines.h"

namespace quorbel::testing {
namespace {

using builder::Bytes;
using builder::ByteWriter;

// Records of each tag whose every word holds its own offset (so that a
// field read from the wrong place shows where it came from) save a few that
// hold all ones.

Bytes SeqsBytes() {
  // The first eight words cover offsets 0 to 28. The eighth, at 28, is all ones, and the report
  // shows it as 4294967295, where a signed read would give -1.
  ByteWriter bytes;
  bytes.U32(0).U32(4).U32(8).U32(12).U32(16).U32(20).U32(24).U32(0xFFFFFFFF);
  // Offsets 32 to 48. The report prints this run in hexadecimal, so 32 appears as 20 and 44 as 2c.
  bytes.U32(32).U32(36).U32(40).U32(44).U32(0xFFFFFFFF);
  // Seven floats at offsets 52 to 76, each its offset plus a half. Halves are exact in binary, so
  // the decimal text needs no rounding, while an integer word such as 52 would read as a float
  // next to zero.
  bytes.F32(52.5f).F32(56.5f).F32(60.5f).F32(64.5f).F32(68.5f).F32(72.5f).F32(76.5f);
  // The last two words end the record at 88 bytes.
  bytes.U32(80).U32(84);
  return bytes.Take();
}

Bytes StcBytes() {
  ByteWriter bytes;
  // The two 16-bit values share the word at 12: the second, at 14, is all ones, and the words
  // resume at 16. The all-ones word at 32 is the last before the references.
  bytes.U32(0).U32(4).U32(8).U16(12).U16(0xFFFF).U32(16).U32(20).U32(24).U32(28).U32(0xFFFFFFFF);
  // 26 words, read as 13 references of 8 bytes up to the record's end at 140. Each shows its first
  // word as the count and its second as the index, so the one at 36 gives [36] and #40.
  for (std::uint32_t offset = 36; offset != 140; offset += 4) bytes.U32(offset);
  return bytes.Take();
}

// Each case pairs one record's bytes with the text expected for it, so a change to a builder's
// words must be matched here. Fields shown singly are in decimal and those in braces in
// hexadecimal: in STS_ the word 16 appears as 10, but the 16-bit 20 stays 20.
std::vector<RecordCase> RecordCases() {
  return {
      {"SEQS", SeqsBytes(),
       "<b>d1 = {</b>0 4 }</br>"
       "<b>SequenceNameCHAR = </b> [8]:</b> <a href='#i_12'>#12</a></br>"
       "<b>d2 = </b>16</br>"
       "<b>TimeLength = </b>20</br>"
       "<b>d3 = </b>24</br>"
       "<b>Flags = </b>4294967295</br>"
       "<b>d4 = {</b>20 24 28 2c ffffffff }</br>"
       "<b>Bounds = </b>[(52.5, 56.5, 60.5) - (64.5, 68.5, 72.5), 76.5]</br>"
       "<b>d5 = {</b>50 54 }</br>"},
      {"STG_", ByteWriter().U32(0).U32(4).U32(8).U32(0xFFFFFFFF).Take(),
       "<b>SequenceNameCHAR = </b> [0]:</b> <a href='#i_4'>#4</a></br>"
       "<b>SequenceIDU32 = </b> [8]:</b> <a href='#i_4294967295'>#4294967295</a></br>"},
      {"STC_", StcBytes(),
       "<b>SequenceNameCHAR = </b> [0]:</b> <a href='#i_4'>#4</a></br>"
       "<b>d1 = </b>8</br>"
       "<b>SequenceIndex = </b>12</br>"
       "<b>SequenceIndex1 = </b>65535</br>"
       "<b>AnimationIDsU32 = </b> [16]:</b> <a href='#i_20'>#20</a></br>"
       "<b>AnimationLookupU32 = </b> [24]:</b> <a href='#i_28'>#28</a></br>"
       "<b>d2 = </b>4294967295</br>"
       "<b>SequenceData[i] = </b> [36]:</b> <a href='#i_40'>#40</a></br>"
       "<b>SequenceData[i] = </b> [44]:</b> <a href='#i_48'>#48</a></br>"
       "<b>SequenceData[i] = </b> [52]:</b> <a href='#i_56'>#56</a></br>"
       "<b>SequenceData[i] = </b> [60]:</b> <a href='#i_64'>#64</a></br>"
       "<b>SequenceData[i] = </b> [68]:</b> <a href='#i_72'>#72</a></br>"
       "<b>SequenceData[i] = </b> [76]:</b> <a href='#i_80'>#80</a></br>"
       "<b>SequenceData[i] = </b> [84]:</b> <a href='#i_88'>#88</a></br>"
       "<b>SequenceData[i] = </b> [92]:</b> <a href='#i_96'>#96</a></br>"
       "<b>SequenceData[i] = </b> [100]:</b> <a href='#i_104'>#104</a></br>"
       "<b>SequenceData[i] = </b> [108]:</b> <a href='#i_112'>#112</a></br>"
       "<b>SequenceData[i] = </b> [116]:</b> <a href='#i_120'>#120</a></br>"
       "<b>SequenceData[i] = </b> [124]:</b> <a href='#i_128'>#128</a></br>"
       "<b>SequenceData[i] = </b> [132]:</b> <a href='#i_136'>#136</a></br>"},
      {"STS_", ByteWriter().U32(0).U32(4).U32(8).U32(0xFFFFFFFF).U32(16).U16(20).U16(0xFFFF).Take(),
       "<b>AnimationIDsU32 = </b> [0]:</b> <a href='#i_4'>#4</a></br>"
       "<b>d1 = {</b>8 ffffffff 10 }</br>"
       "<b>s1 = </b>20</br>"
       "<b>s2 = </b>65535</br>"},
  };
}

TEST(SequenceRecords, EveryFieldAtItsOffset) {
  for (const RecordCase& c : RecordCases()) ExpectRecordLines(c);
}

}  // namespace
}  // namespace quorbel::testing
