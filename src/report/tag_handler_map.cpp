/*
 * Binds each block tag to the M3 member that writes blocks of that tag. A new kind of block needs
 * its member in M3 and a line here.
 */
#include "report/tag_handler_map.h"

#include "report/m3.h"

namespace quorbel {

// Must stay above kTagHandlerMapBuilt: dynamic initialisation within a file follows the order of
// definition, so the map has to be constructed before the build inserts into it.
std::map<std::uint32_t, TagHandler> TagHandlerMap;

void BuildTagHandlerMap() {
  // emplace keeps an existing entry, so the first handler added for a tag wins and a second build
  // changes nothing.
  const auto add = [](Tag tag, TagHandler handler) { TagHandlerMap.emplace(tag.value, handler); };
  add(MakeTag("CHAR"), &M3::DumpChar);
  add(MakeTag("U8__"), &M3::DumpU8);
  add(MakeTag("U16_"), &M3::DumpU16);
  add(MakeTag("I32_"), &M3::DumpI32);
  add(MakeTag("U32_"), &M3::DumpU32);
  add(MakeTag("REAL"), &M3::DumpReal);
  add(MakeTag("VEC2"), &M3::DumpVec2);
  add(MakeTag("VEC3"), &M3::DumpVec3);
  add(MakeTag("VEC4"), &M3::DumpVec4);
  // QUAT shares the handler of VEC4, so blocks of both tags are written alike.
  add(MakeTag("QUAT"), &M3::DumpVec4);
  add(MakeTag("BNDS"), &M3::DumpBnds);
  add(MakeTag("IREF"), &M3::DumpIref);
  add(MakeTag("MD33"), &M3::DumpMd33);
  add(MakeTag("MODL"), &M3::DumpModl);
  add(MakeTag("SEQS"), &M3::DumpSeqs);
  add(MakeTag("SDEV"), &M3::DumpSdev);
  add(MakeTag("SD3V"), &M3::DumpSd3v);
  add(MakeTag("SDR3"), &M3::DumpSdr3);
  add(MakeTag("SD4Q"), &M3::DumpSd4q);
  add(MakeTag("SDMB"), &M3::DumpSdmb);
  add(MakeTag("STG_"), &M3::DumpStg);
  add(MakeTag("STC_"), &M3::DumpStc);
  add(MakeTag("STS_"), &M3::DumpSts);
  add(MakeTag("DIV_"), &M3::DumpDiv);
  add(MakeTag("REGN"), &M3::DumpRegn);
  add(MakeTag("BAT_"), &M3::DumpBat);
  add(MakeTag("MSEC"), &M3::DumpMsec);
  add(MakeTag("BONE"), &M3::DumpBone);
  add(MakeTag("ATT_"), &M3::DumpAtt);
  add(MakeTag("EVNT"), &M3::DumpEvnt);
  add(MakeTag("MATM"), &M3::DumpMatm);
  add(MakeTag("MAT_"), &M3::DumpMat);
  add(MakeTag("LAYR"), &M3::DumpLayr);
}

namespace {
// The comma expression runs the build for its effect and then yields true.
[[maybe_unused]] const bool kTagHandlerMapBuilt = (BuildTagHandlerMap(), true);
}  // namespace

}  // namespace quorbel
