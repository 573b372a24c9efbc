// Every tag that the tag handler table knows has a fixture that runs its
// handler and compares the whole report with the plain rendering: a tag
// added to a tag list without a fixture here, or one that the plain
// rendering does not know, fails.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "reference_report.h"
#include "report_harness.h"
#include "sections/tag_handler_map.h"

namespace quorbel::testing {
namespace {

using builder::Bytes;
using builder::M3Builder;
using builder::TagNamed;

// A block of `count` elements of `size` bytes.
struct Fixture {
  std::uint32_t size;
  std::uint32_t count;
};

// Each rendered tag with its fixture: three elements of a record array,
// a run of primitives, one record where a block shows one.
const std::map<std::string_view, Fixture> kFixtures = {
    {"CHAR", {1, 40}},  {"U8__", {1, 40}},  {"U16_", {2, 9}},  {"I32_", {4, 9}},
    {"U32_", {4, 9}},   {"REAL", {4, 9}},   {"VEC2", {8, 3}},  {"VEC3", {12, 3}},
    {"VEC4", {16, 3}},  {"QUAT", {16, 3}},  {"BNDS", {28, 3}}, {"IREF", {64, 3}},
    {"MD33", {20, 1}},  {"MODL", {576, 1}}, {"SEQS", {88, 3}}, {"SDEV", {24, 3}},
    {"SD3V", {24, 3}},  {"SDR3", {24, 3}},  {"SD4Q", {24, 3}}, {"SDMB", {24, 3}},
    {"STG_", {16, 3}},  {"STC_", {140, 3}}, {"STS_", {24, 3}}, {"DIV_", {36, 3}},
    {"REGN", {28, 3}},  {"BAT_", {16, 3}},  {"MSEC", {68, 3}}, {"BONE", {156, 3}},
    {"ATT_", {16, 3}},  {"EVNT", {96, 3}},  {"MATM", {8, 3}},  {"MAT_", {212, 3}},
    {"LAYR", {352, 3}},
};

// Bytes that differ from their neighbours and hold no NUL, so that every
// field and every character of a text shows where it was read from;
// '&', '<' and '>' among them.
Bytes Varied(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i != size; ++i) bytes[i] = std::uint8_t((i * 37 + 11) % 251 + 1);
  return bytes;
}

TEST(TagCoverage, EveryRegisteredTagHasAFixtureOfItsReport) {
  ASSERT_FALSE(TagHandlerMap.empty());
  for (const auto& [value, handler] : TagHandlerMap) {
    const std::string tag(NameOf(Tag{value}).View());
    const auto fixture = kFixtures.find(tag);
    ASSERT_NE(fixture, kFixtures.end()) << "no fixture of the report of tag " << tag;
    M3Builder model;
    model.AddBlock(tag, fixture->second.count,
                   Varied(fixture->second.size * fixture->second.count));
    const Bytes file = model.Build();
    EXPECT_NE(LastSectionBody(model), "") << tag << ": its handler wrote nothing";
    EXPECT_TRUE(reference::SameText(Report(file), reference::Report(file))) << tag;
  }
  for (const auto& [tag, fixture] : kFixtures) {
    EXPECT_NE(FindTagHandler(TagHandlerMap, TagNamed(tag)), nullptr) << tag << " has no handler";
  }
}

// A block of 2^32 - 1 elements breaks the size rule for every tag whose
// section shows the whole block: the report ends with its heading, nothing
// of its body begun.
TEST(TagCoverage, EveryOversizedBlockEndsTheReportAtItsHeading) {
  for (const auto& [value, handler] : TagHandlerMap) {
    const std::string tag(NameOf(Tag{value}).View());
    M3Builder model;
    model.AddEntry(TableEntry{Tag{value}, 0x40, 0xFFFFFFFFu, 0});
    model.AddEntry(TableEntry{TagNamed("U8__"), 0x40, 1, 0});
    const Bytes file = model.Build();
    EXPECT_TRUE(reference::SameText(Report(file), reference::Report(file))) << tag;
  }
}

}  // namespace
}  // namespace quorbel::testing
