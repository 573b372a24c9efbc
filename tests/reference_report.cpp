/*
 * Renders from a model's bytes the report text that tests expect, in one pass over memory. Report
 * reads the header, writes one row for each table entry and then one section for each entry, where
 * Body picks the rendering by the entry's tag. Records go through RecordText, which walks the rows
 * of a Layout and hands each to RowText, while primitive arrays go through the functions in
 * ArrayKinds. Reads of the model go through Bytes, which gives zeros past its end, so the
 * renderers carry no bounds checks of their own. The layouts and array kinds are built at first
 * use and stay constant, so pointers to them remain valid.
 */
#include "reference_report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace quorbel::testing::reference {

namespace {

using F = Form;

// The record layouts, row by row as their layout tables give them. An array
// line that shows the element just past its array is a row at that place.
const std::map<std::string_view, Layout>& Layouts() {
  // Built once, on the first call. The keys are views of string literals, so they outlive the map.
  static const std::map<std::string_view, Layout> layouts = [] {
    std::map<std::string_view, Layout> m;
    // The rows cover the record without a gap: each starts where the one before ends. "Unknown2"
    // at 124 takes 13 * 4 = 52 bytes, so the next row is at 176, and the last, 564 + 3 * 4, ends
    // at the size, 576. A changed count or form moves this sum and must agree with the next
    // offset.
    m["MODL"] = {576,
                 {{0, F::kReference, "MaxFilenameCHAR"},
                  {8, F::kU32, "Version"},
                  {12, F::kReference, "SequencesSEQS"},
                  {20, F::kReference, "SequencesSTC"},
                  {28, F::kReference, "SequencesSTG"},
                  {36, F::kGroup32, "Unknown0", 3},
                  {48, F::kReference, "SequencesSTS"},
                  {56, F::kReference, "BonesBONE"},
                  {64, F::kU32, "Unknown1"},
                  {68, F::kU32, "Flags"},
                  {72, F::kReference, "VerticesU8"},
                  {80, F::kReference, "GeometryDIV"},
                  {88, F::kReference, "BoneLookupU16"},
                  {96, F::kBounds, "Bounds"},
                  {124, F::kGroup32, "Unknown2", 13},
                  {176, F::kReference, "AttachmentATT"},
                  {184, F::kReference, "AttachmentLookupU16"},
                  {192, F::kReference, "Lights"},
                  {200, F::kReference, "SHBX"},
                  {208, F::kReference, "Cameras"},
                  {216, F::kReference, "A_U16"},
                  {224, F::kReference, "MaterialGroupsMATM"},
                  {232, F::kReference, "MaterialMAT"},
                  {240, F::kReference, "DIS"},
                  {248, F::kReference, "CMP"},
                  {256, F::kReference, "TER"},
                  {264, F::kReference, "VOL"},
                  {272, F::kGroup32, "Unknown3", 2},
                  {280, F::kReference, "CREP"},
                  {288, F::kReference, "PAR"},
                  {296, F::kReference, "PARC"},
                  {304, F::kReference, "RIB"},
                  {312, F::kReference, "PROJ"},
                  {320, F::kReference, "FOR"},
                  {328, F::kReference, "WRP"},
                  {336, F::kGroup32, "Unknown4", 2},
                  {344, F::kReference, "PHRB"},
                  {352, F::kGroup32, "Unknown5", 6},
                  {376, F::kReference, "IKJT"},
                  {384, F::kGroup32, "Unknown6", 2},
                  {392, F::kReference, "PATU"},
                  {400, F::kReference, "TRGD"},
                  {408, F::kReference, "BonesIREF"},
                  {416, F::kReference, "B_I32"},
                  {424, F::kMatrix, "Matrix"},
                  {488, F::kBounds, "Bounds1"},
                  {516, F::kReference, "SSGS"},
                  {524, F::kReference, "ATVL"},
                  {532, F::kReference, "C_U16"},
                  {540, F::kReference, "D_U16"},
                  {548, F::kReference, "BBSC"},
                  {556, F::kReference, "TDM"},
                  {564, F::kGroup32, "Unknown7", 3}}};
    m["SEQS"] = {88,
                 {{0, F::kGroup32, "d1", 2},
                  {8, F::kReference, "SequenceNameCHAR"},
                  {16, F::kU32, "d2"},
                  {20, F::kU32, "TimeLength"},
                  {24, F::kU32, "d3"},
                  {28, F::kU32, "Flags"},
                  {32, F::kGroup32, "d4", 5},
                  {52, F::kBounds, "Bounds"},
                  {80, F::kGroup32, "d5", 2}}};
    m["STG_"] = {16, {{0, F::kReference, "SequenceNameCHAR"}, {8, F::kReference, "SequenceIDU32"}}};
    // RowText prints labels as they stand, so the 13 lines of the last row all read
    // "SequenceData[i]". They take 13 * 8 = 104 bytes, from 36 to the record's end at 140.
    m["STC_"] = {140,
                 {{0, F::kReference, "SequenceNameCHAR"},
                  {8, F::kU32, "d1"},
                  {12, F::kU16, "SequenceIndex"},
                  {14, F::kU16, "SequenceIndex1"},
                  {16, F::kReference, "AnimationIDsU32"},
                  {24, F::kReference, "AnimationLookupU32"},
                  {32, F::kU32, "d2"},
                  {36, F::kReferences, "SequenceData[i]", 13}}};
    m["STS_"] = {24,
                 {{0, F::kReference, "AnimationIDsU32"},
                  {8, F::kGroup32, "d1", 3},
                  {20, F::kU16, "s1"},
                  {22, F::kU16, "s2"}}};
    // Five tags share this 24-byte shape and differ only in the label of their last reference.
    const auto animationData = [](std::string_view dataLabel) {
      return Layout{24,
                    {{0, F::kReference, "TimelineI32"},
                     {8, F::kU32, "Flags"},
                     {12, F::kU32, "TimeLength"},
                     {16, F::kReference, dataLabel}}};
    };
    m["SDEV"] = animationData("DataEVNT");
    m["SD3V"] = animationData("DataVEC3");
    m["SDR3"] = animationData("DataREAL");
    m["SD4Q"] = animationData("DataQUAT");
    m["SDMB"] = animationData("DataBNDS");
    m["DIV_"] = {36,
                 {{0, F::kReference, "FacesU16"},
                  {8, F::kReference, "RegionsREGN"},
                  {16, F::kReference, "MaterialsBAT"},
                  {24, F::kReference, "MSEC"},
                  {32, F::kU32, "unk"}}};
    m["REGN"] = {28,
                 {{0, F::kU32, "d1"},
                  {4, F::kU16, "VertexStart"},
                  {6, F::kU16, "VertexCount"},
                  {8, F::kU32, "IndexStart"},
                  {12, F::kU32, "IndexCount"},
                  {16, F::kU16, "MaxBoneSize"},
                  {18, F::kU16, "BoneStart"},
                  {20, F::kU16, "BoneCount"},
                  {22, F::kGroup16, "s1", 3}}};
    // The last row ends at byte 14 of 16: the final two bytes count in the step from record to
    // record but appear in no line.
    m["BAT_"] = {16,
                 {{0, F::kU32, "d1"},
                  {4, F::kU16, "RegionIndex"},
                  {6, F::kGroup16, "s1", 2},
                  {10, F::kU16, "MaterialIndex"},
                  {12, F::kU16, "s2"}}};
    m["MSEC"] = {68,
                 {{0, F::kU32, "d1"},
                  {4, F::kAnimationReference, "BoundsAnimation"},
                  {12, F::kVec3, "ext1[0]"},
                  {24, F::kVec3, "ext1[1]"},
                  {36, F::kGroup32, "d2", 8}}};
    m["BONE"] = {156,
                 {{0, F::kU32, "d1"},
                  {4, F::kReference, "BoneNameCHAR"},
                  {12, F::kU32, "Flags"},
                  {16, F::kI16, "ParentIndex"},
                  {18, F::kU16, "s1"},
                  {20, F::kAnimationReference, "TranslationAnimation"},
                  {28, F::kVec3, "Translation"},
                  {40, F::kGroup32, "d2", 4},
                  {56, F::kAnimationReference, "RotationAnimation"},
                  {64, F::kQuad, "Rotation"},
                  {80, F::kGroup32, "d3", 3},
                  {92, F::kF32, "f1"},
                  {96, F::kU32, "d4"},
                  {100, F::kAnimationReference, "ScaleAnimation"},
                  {108, F::kVec3, "Scale"},
                  {120, F::kVec3, "v1"},
                  {132, F::kGroup32, "d5", 6}}};
    m["ATT_"] = {
        16,
        {{0, F::kI32, "d1"}, {4, F::kReference, "AttachmentNameCHAR"}, {12, F::kI32, "BoneIndex"}}};
    // Here rows overlap. "s1[4]" names the element after four 16-bit values at 8 to 15, so it
    // reads offset 16, the first bytes of the matrix. "d1 [4]" likewise reads offset 96, which is
    // the record's size; RecordText cuts the bytes there, so that line shows 0.
    m["EVNT"] = {96,
                 {{0, F::kReference, "EventNameCHAR"},
                  {16, F::kI16, "s1[4]"},
                  {16, F::kMatrix, "Matrix"},
                  {96, F::kI32, "d1 [4]"}}};
    m["MATM"] = {8, {{0, F::kU32, "Size"}, {4, F::kU32, "MaterialIndex"}}};
    m["MAT_"] = {212,
                 {{0, F::kReference, "MaterialNameCHAR"},
                  {8, F::kGroup32, "d1", 8},
                  {40, F::kF32, "x"},
                  {44, F::kF32, "y"},
                  {48, F::kReferences, "Layers[i]", 13},
                  {152, F::kGroup32, "d2", 15}}};
    // Rows stand in the order of the report's lines and do not tile the record. "d2[6]" is the
    // element after six words at 20 to 43, so it shares offset 44 with "ar2", and the six words
    // themselves are not shown. The last row, at 352, lies just past the record and shows 0.
    m["LAYR"] = {352,
                 {{0, F::kU32, "d1"},
                  {4, F::kReference, "LayerNameCHAR"},
                  {12, F::kAnimationReference, "ar1"},
                  {44, F::kU32, "d2[6]"},
                  {44, F::kAnimationReference, "ar2"},
                  {60, F::kF32, "f1[2]"},
                  {60, F::kU32, "d3"},
                  {64, F::kAnimationReference, "ar3"},
                  {88, F::kU32, "d4[4]"},
                  {88, F::kI32, "d5"},
                  {112, F::kU32, "d6[5]"},
                  {112, F::kAnimationReference, "ar4"},
                  {132, F::kU32, "d7[3]"},
                  {132, F::kAnimationReference, "ar5"},
                  {160, F::kU32, "d8[5]"},
                  {160, F::kAnimationReference, "ar6"},
                  {176, F::kU32, "d9[2]"},
                  {176, F::kAnimationReference, "ar7"},
                  {192, F::kF32, "f2[2]"},
                  {204, F::kU32, "d10[3]"},
                  {204, F::kAnimationReference, "ar8"},
                  {212, F::kF32, "f3"},
                  {216, F::kU32, "d11"},
                  {220, F::kF32, "f4"},
                  {240, F::kU32, "d12[4]"},
                  {240, F::kAnimationReference, "ar9"},
                  {264, F::kF32, "f5[4]"},
                  {264, F::kU32, "d13"},
                  {268, F::kAnimationReference, "ar10"},
                  {288, F::kU32, "d14[3]"},
                  {288, F::kAnimationReference, "ar11"},
                  {304, F::kF32, "f6[2]"},
                  {304, F::kU32, "d15"},
                  {308, F::kAnimationReference, "ar12"},
                  {324, F::kF32, "f7[2]"},
                  {324, F::kU32, "d16"},
                  {328, F::kI32, "d17"},
                  {332, F::kU32, "d18"},
                  {336, F::kF32, "f8"},
                  {340, F::kU32, "d19"},
                  {352, F::kF32, "f9[2]"}}};
    return m;
  }();
  return layouts;
}

// Little-endian values at byte positions of a span; bytes past its end
// read as zero.
class Bytes {
 public:
  // Only a view is kept: the bytes must outlive this object.
  explicit Bytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // The bounds check that all the wider reads rest on. A value cut by the end keeps the bytes that
  // exist: with only 0x34 0x12 left, U32 gives 0x1234.
  std::uint8_t U8(std::uint64_t at) const { return at < bytes_.size() ? bytes_[at] : 0; }
  std::uint16_t U16(std::uint64_t at) const { return std::uint16_t(U8(at) | U8(at + 1) << 8); }
  // The upper half is widened to unsigned before the shift; as a promoted int, a half of 0x8000 or
  // more would be shifted into the sign bit.
  std::uint32_t U32(std::uint64_t at) const { return U16(at) | std::uint32_t(U16(at + 2)) << 16; }
  std::int16_t I16(std::uint64_t at) const { return std::int16_t(U16(at)); }
  std::int32_t I32(std::uint64_t at) const { return std::int32_t(U32(at)); }
  float F32(std::uint64_t at) const {
    // The value is assembled from bytes first and its bits then copied, so neither alignment nor a
    // cut value needs a case of its own.
    const std::uint32_t bits = U32(at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // `size` bytes from `at`, zeros past the end.
  std::vector<std::uint8_t> Slice(std::uint64_t at, std::uint64_t size) const {
    // The result has the full size asked for even when the file ends inside it, so a record cut
    // short still gives all its lines, with zeros for what is absent.
    std::vector<std::uint8_t> slice(size, 0);
    for (std::uint64_t i = 0; i != size && at + i < bytes_.size(); ++i) slice[i] = bytes_[at + i];
    return slice;
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

// With two 64-bit overloads, a call with a narrower integer would be ambiguous. Callers therefore
// cast, and the cast also decides whether the value is shown as signed.
std::string Dec(std::uint64_t value) { return std::to_string(value); }
std::string Dec(std::int64_t value) { return std::to_string(value); }

// Lower case, without "0x" or leading zeros. Anchors and the links to them are both made with this
// function, so they match.
std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

std::string Float(float value) {
  char text[32];
  // "%g" keeps six significant digits and drops trailing zeros: 0.5 gives "0.5", 1000000 gives
  // "1e+06".
  std::snprintf(text, sizeof text, "%g", double(value));
  return text;
}

// Only these three characters are replaced. Quotes, control characters and zero bytes go into the
// text unchanged.
void Escaped(std::string& out, char c) {
  if (c == '&') {
    out += "&amp;";
  } else if (c == '<') {
    out += "&lt;";
  } else if (c == '>') {
    out += "&gt;";
  } else {
    out += c;
  }
}

// The four characters of the tag stored at `at`, last stored byte first.
std::string TagText(const Bytes& bytes, std::uint64_t at) {
  std::string text;
  // Stored bytes '3', '3', 'D', 'M' give "MD33". The index is signed because the loop ends by
  // stepping below 0. The result is escaped, so it is for display; Report builds the raw tag
  // separately for comparisons.
  for (int i = 3; i >= 0; --i) Escaped(text, char(bytes.U8(at + std::uint64_t(i))));
  return text;
}

// The numbers in `order` count floats, not bytes, from `at`, and set the order in which they are
// shown.
std::string Floats(const Bytes& b, std::uint64_t at, std::initializer_list<int> order) {
  std::string text;
  for (int i : order) {
    if (!text.empty()) text += ", ";
    text += Float(b.F32(at + 4 * std::uint64_t(i)));
  }
  return text;
}

std::string Vec3Text(const Bytes& b, std::uint64_t at) {
  return "(" + Floats(b, at, {0, 1, 2}) + ")";
}
std::string QuadText(const Bytes& b, std::uint64_t at) {
  // The last stored float comes first: stored 1, 2, 3, 4 gives "(4, 1, 2, 3)".
  return "(" + Floats(b, at, {3, 0, 1, 2}) + ")";
}
std::string MatrixText(const Bytes& b, std::uint64_t at) {
  return "[(" + Floats(b, at, {0, 1, 2, 3}) + "), (" + Floats(b, at, {4, 5, 6, 7}) + "), (" +
         Floats(b, at, {8, 9, 10, 11}) + "), (" + Floats(b, at, {12, 13, 14, 15}) + ")]";
}
std::string BoundsText(const Bytes& b, std::uint64_t at) {
  // 28 bytes: a triple at 0, a second at 12 and a single float at 24.
  return "[" + Vec3Text(b, at) + " - " + Vec3Text(b, at + 12) + ", " + Float(b.F32(at + 24)) + "]";
}

std::string ReferenceText(const Bytes& b, std::uint64_t at) {
  // A reference is two words, a count and then a table index. The link leads to the "i_" anchor
  // that Report gives the row of that index. The text ends its own line, so callers add no
  // "</br>".
  const std::string index = Dec(std::uint64_t(b.U32(at + 4)));
  return " [" + Dec(std::uint64_t(b.U32(at))) + "]:</b> <a href='#i_" + index + "'>#" + index +
         "</a></br>";
}

std::string AnimationReferenceText(const Bytes& b, std::uint64_t at) {
  // Two 16-bit flag fields come before the id, which is shown in hexadecimal, unlike the decimal
  // index of a plain reference.
  const std::string id = Hex(b.U32(at + 4));
  return "<b> [Flags: " + Dec(std::uint64_t(b.U16(at))) +
         ", AnimFlags: " + Dec(std::uint64_t(b.U16(at + 2))) + "] </b> <a href='#id_" + id + "'>#" +
         id + "</a></br>";
}

// Appends the lines of one row. Offsets count from the start of the record, so `b` must begin
// there. A form without a case in the switch would add nothing.
void RowText(std::string& out, const Row& row, const Bytes& b) {
  const std::uint64_t at = row.offset;
  const auto begin = [&](std::string_view rest) {
    out.append("<b>").append(row.label).append(rest);
  };
  // For forms that give one plain value; this adds the line end that the reference texts already
  // carry.
  const auto field = [&](const std::string& value) {
    begin(" = </b>");
    out.append(value).append("</br>");
  };
  switch (row.form) {
    case F::kU32:
      return field(Dec(std::uint64_t(b.U32(at))));
    case F::kI32:
      return field(Dec(std::int64_t(b.I32(at))));
    case F::kU16:
      return field(Dec(std::uint64_t(b.U16(at))));
    case F::kI16:
      return field(Dec(std::int64_t(b.I16(at))));
    case F::kF32:
      return field(Float(b.F32(at)));
    case F::kVec3:
      return field(Vec3Text(b, at));
    case F::kQuad:
      return field(QuadText(b, at));
    case F::kMatrix:
      return field(MatrixText(b, at));
    case F::kBounds:
      return field(BoundsText(b, at));
    case F::kReference:
      begin(" = </b>");
      out += ReferenceText(b, at);
      return;
    case F::kReferences:
      // One line for each reference, 8 bytes apart, under the same label: "Layers[i]" at 48 gives
      // 13 lines, the last read at 48 + 8 * 12 = 144.
      for (std::uint32_t k = 0; k != row.count; ++k) {
        begin(" = </b>");
        out += ReferenceText(b, at + 8 * k);
      }
      return;
    case F::kAnimationReference:
      begin(" = </b>");
      out += AnimationReferenceText(b, at);
      return;
    case F::kGroup32:
    case F::kGroup16: {
      // A group is a single line of hexadecimal values with a space after each, the last included:
      // words 0 and 4 labelled "d1" give "<b>d1 = {</b>0 4 }</br>".
      const std::uint64_t width = row.form == F::kGroup32 ? 4 : 2;
      begin(" = {</b>");
      for (std::uint64_t k = 0; k != row.count; ++k) {
        out += Hex(width == 4 ? b.U32(at + 4 * k) : b.U16(at + 2 * k)) + " ";
      }
      out += "}</br>";
      return;
    }
  }
}

// Element size and text of the primitive array tags.
struct ArrayKind {
  // Serves both as the step between elements and as the size that the size rule multiplies by the
  // count.
  std::uint32_t size;
  // A plain function pointer, so the lambdas in the table below can capture nothing.
  std::string (*text)(const Bytes&, std::uint64_t);
};

const std::map<std::string_view, ArrayKind>& ArrayKinds() {
  static const std::map<std::string_view, ArrayKind> kinds = {
      {"U8__",
       {1,
        [](const Bytes& b, std::uint64_t at) {
          // These bytes are shown as characters, not numbers. Unlike in a CHAR block, a zero byte
          // does not end the text.
          std::string text;
          Escaped(text, char(b.U8(at)));
          return text;
        }}},
      {"U16_", {2, [](const Bytes& b, std::uint64_t at) { return Dec(std::uint64_t(b.U16(at))); }}},
      {"I32_", {4, [](const Bytes& b, std::uint64_t at) { return Dec(std::int64_t(b.I32(at))); }}},
      {"U32_", {4, [](const Bytes& b, std::uint64_t at) { return Dec(std::uint64_t(b.U32(at))); }}},
      {"REAL", {4, [](const Bytes& b, std::uint64_t at) { return Float(b.F32(at)); }}},
      {"VEC2",
       {8,
        [](const Bytes& b, std::uint64_t at) {
          return "(" + Floats(b, at, {0, 1}) + ")";
        }}},
      {"VEC3", {12, Vec3Text}},
      {"VEC4", {16, QuadText}},
      {"QUAT", {16, QuadText}},
      {"IREF", {64, MatrixText}},
      {"BNDS", {28, BoundsText}},
  };
  return kinds;
}

bool Admitted(std::uint32_t count, std::uint64_t size) {
  // The product must stay below 2^32 - 1 and is taken in 64 bits. For 16-byte elements, 268435455
  // gives 4294967280 and passes; 268435456 gives 2^32 and is refused, where a 32-bit product would
  // wrap to 0 and pass.
  return std::uint64_t(count) * size < 0xFFFFFFFFu;
}

std::string Heading(const Bytes& b, std::uint64_t tagAt, std::uint32_t offset,
                    std::uint32_t count) {
  // Opens a "<div>" that the caller has to close. The tag's position is separate from the offset
  // shown because the table's own heading takes its tag from the file's header. The "a_" anchor is
  // what the links in the table rows lead to.
  return "<div><a name='a_" + Hex(offset) + "'></a><h3>0x" + Hex(offset) + " " + TagText(b, tagAt) +
         " [" + Dec(std::uint64_t(count)) + "]</h3>\n";
}

std::string Md33Body(const Bytes& b, std::uint64_t at) {
  // The word at 12 is shown twice: as "Type" and as the count of the RootMODL reference, whose
  // index is the word at 16. The text therefore depends on 20 bytes.
  const std::string table = Hex(b.U32(at + 4));
  return "<b>Magic:</b> " + TagText(b, at) + "</br>\n<b>Type:</b> " +
         Dec(std::uint64_t(b.U32(at + 12))) + "</br>\n<b>Reference Table:</b> <a href='#a_" +
         table + "'>0x" + table + "</a></br>\n<b>Table Size:</b> " +
         Dec(std::uint64_t(b.U32(at + 8))) + "</br> RootMODL = " + ReferenceText(b, at + 12);
}

// The body of one entry's section; false when the block breaks the size
// rule, which ends the report.
bool Body(std::string& out, const Bytes& b, const std::string& tag, std::uint32_t offset,
          std::uint32_t count) {
  // The entry's count plays no part for MD33 and MODL: one header or one record is shown whatever
  // it says, even 0, without the size rule and without the separator that follows array records.
  if (tag == "MD33") {
    out += Md33Body(b, offset);
  } else if (tag == "MODL") {
    const Layout& layout = Layouts().at("MODL");
    out += RecordText(layout, b.Slice(offset, layout.size));
  } else if (tag == "CHAR") {
    // The rule applies to the claimed count, before the search for the terminating zero. In each
    // branch that has it, the check comes before anything is added, so a refused block leaves
    // `out` as it was.
    if (!Admitted(count, 1)) return false;
    out += "<span>'";
    // Stops at the count or at the first zero, whichever comes first: "abc" stored with its zero
    // and a count of 4 shows 'abc'. As bytes past the end read as zero, the text also stops there.
    for (std::uint64_t i = 0; i != count && b.U8(offset + i) != 0; ++i) {
      Escaped(out, char(b.U8(offset + i)));
    }
    out += "'</span></br>";
  } else if (const auto array = ArrayKinds().find(tag); array != ArrayKinds().end()) {
    if (!Admitted(count, array->second.size)) return false;
    out += "<span>{";
    // The whole count is shown, with zeros once the file has ended. Each element is followed by ",
    // ", so 1, 2, 3 gives "{1, 2, 3, }" and a count of 0 gives "{}".
    for (std::uint64_t i = 0; i != count; ++i) {
      out += array->second.text(b, offset + i * array->second.size) + ", ";
    }
    // RecordLayout gives null for an unknown tag, which then falls through to success with an
    // empty body and no size rule.
    out += "}</span></br>";
  } else if (const Layout* layout = RecordLayout(tag)) {
    if (!Admitted(count, layout->size)) return false;
    for (std::uint64_t i = 0; i != count; ++i) {
      out += RecordText(*layout, b.Slice(offset + i * layout->size, layout->size));
      out += "</br>";
    }
  }
  return true;
}

}  // namespace

// The bytes that a row reads from its offset on. `count` matters only for the repeated forms: "d4"
// of SEQS, five 32-bit words at 32, gives 20, and the next row starts at 52.
std::uint32_t RowBytes(const Row& row) {
  switch (row.form) {
    case Form::kU16:
    case Form::kI16:
      return 2;
    case Form::kU32:
    case Form::kI32:
    case Form::kF32:
      return 4;
    case Form::kVec3:
      return 12;
    case Form::kQuad:
      return 16;
    case Form::kMatrix:
      return 64;
    case Form::kBounds:
      return 28;
    case Form::kReference:
    case Form::kAnimationReference:
      return 8;
    case Form::kGroup32:
      return 4 * row.count;
    case Form::kGroup16:
      return 2 * row.count;
    case Form::kReferences:
      return 8 * row.count;
  }
  return 0;
}

const Layout* RecordLayout(std::string_view tag) {
  // MODL has a layout but is not rendered as an array of records, so it is hidden here;
  // ShownRecordLayout includes it.
  if (tag == "MODL") return nullptr;
  const auto layout = Layouts().find(tag);
  return layout == Layouts().end() ? nullptr : &layout->second;
}

const Layout* ShownRecordLayout(std::string_view tag) {
  const auto layout = Layouts().find(tag);
  return layout == Layouts().end() ? nullptr : &layout->second;
}

std::string ArrayLine(std::string_view tag, std::span<const std::uint8_t> block,
                      std::uint32_t count) {
  // Body also accepts record tags and gives unknown ones an empty text, so other tags are turned
  // away first, with a text that no array line can equal.
  if (tag != "CHAR" && !ArrayKinds().contains(tag)) return "<not an array tag>";
  std::string line;
  // The block starts at offset 0 of its own bytes. The result is not needed: a count that breaks
  // the size rule shows as an empty line.
  Body(line, Bytes(block), std::string(tag), 0, count);
  return line;
}

const std::vector<std::string_view>& RecordArrayTags() {
  static const std::vector<std::string_view> tags = [] {
    std::vector<std::string_view> list;
    // The map iterates in key order, so the list comes out sorted, and tests compare it with a
    // sorted list. The RecordLayout check leaves MODL out.
    for (const auto& [tag, layout] : Layouts()) {
      if (RecordLayout(tag) != nullptr) list.push_back(tag);
    }
    return list;
  }();
  return tags;
}

std::string RecordText(const Layout& layout, std::span<const std::uint8_t> record) {
  // Cut to the layout's size so that a row at or past the record's end reads zeros, not the start
  // of the next record. A shorter record is accepted, and its missing bytes read as zeros.
  const Bytes bytes(record.first(std::min<std::size_t>(record.size(), layout.size)));
  std::string text;
  for (const Row& row : layout.rows) RowText(text, row, bytes);
  return text;
}

// For an empty span all header words read as 0, so the result is a heading for a table of 0
// entries, its tag four zero characters, and the closing "</div>".
std::string Report(std::span<const std::uint8_t> file) {
  const Bytes b(file);
  const std::uint32_t tableOffset = b.U32(4);
  const std::uint32_t tableCount = b.U32(8);
  // A table that breaks the size rule, at 16 bytes an entry, gives no report at all, not even its
  // heading.
  if (!Admitted(tableCount, 16)) return "";
  std::string out = Heading(b, 0, tableOffset, tableCount);
  // Computed in 64 bits: a table offset near 2^32 then leads past the end, to zeros, and does not
  // wrap round to the start of the file.
  const auto entryAt = [&](std::uint32_t i) { return tableOffset + 16 * std::uint64_t(i); };
  for (std::uint32_t i = 0; i != tableCount; ++i) {
    const std::uint64_t at = entryAt(i);
    const std::uint32_t offset = b.U32(at + 4);
    out += "<div><a name='i_" + Dec(std::uint64_t(i)) + "'></a><b>#" + Dec(std::uint64_t(i)) +
           "</b> " + TagText(b, at) + "-" + Dec(std::uint64_t(b.U32(at + 12))) + " [" +
           Dec(std::uint64_t(b.U32(at + 8))) + "] <a href='#a_" + Hex(offset) + "'> 0x" +
           Hex(offset) + "</a></div>\n";
  }
  // Sections start only after all the rows are written. The "<div>" of the table's heading is
  // still open, so they lie inside it, and the last line of this function closes it.
  for (std::uint32_t i = 0; i != tableCount; ++i) {
    const std::uint64_t at = entryAt(i);
    const std::uint32_t offset = b.U32(at + 4);
    const std::uint32_t count = b.U32(at + 8);
    out += Heading(b, at, offset, count);
    std::string tag;
    // The raw characters, not TagText: escaping would turn a '<' in a tag into "&lt;".
    for (int k = 3; k >= 0; --k) tag += char(b.U8(at + std::uint64_t(k)));
    // A refused block ends the report right after its heading, with that "<div>" and the table's
    // left open and the later entries not shown.
    if (!Body(out, b, tag, offset, count)) return out;
    out += "</div>\n";
  }
  return out + "</div>\n";
}

::testing::AssertionResult SameText(std::string_view actual, std::string_view expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  // The form with both ends copes with texts of different length: if one is the start of the
  // other, they part at the shorter one's length.
  const auto parted = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  const std::size_t at = std::size_t(parted.first - actual.begin());
  // Starts up to 200 bytes before the difference, held at 0 to keep the unsigned subtraction from
  // wrapping. `from` cannot exceed either length, so both substr calls are in range; 300 bytes
  // then show about 100 from the difference on.
  const std::size_t from = at < 200 ? 0 : at - 200;
  return ::testing::AssertionFailure()
         << "texts of " << actual.size() << " and " << expected.size() << " bytes part at byte "
         << at << "\n  actual:   ..." << actual.substr(from, 300) << "\n  expected: ..."
         << expected.substr(from, 300);
}

}  // namespace quorbel::testing::reference
