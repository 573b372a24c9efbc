// The bundled sample model: kept in step with its generator, holding a block
// of every kind the tool knows, and converted by the tool, from the file,
// into the report that the plain rendering of its bytes gives.
#include "m3builder/sample_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "reference_report.h"
#include "tool_runner.h"

namespace quorbel::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSample = fs::path(QUORBEL_SOURCE_DIR) / "examples" / "sample.m3";

TEST(SampleModel, CommittedFileMatchesItsGenerator) {
  const builder::Bytes generated = builder::MakeSampleModel();
  EXPECT_EQ(ReadFile(kSample), std::string(generated.begin(), generated.end()))
      << "regenerate it: make sample";
}

// The tags of the sample's table entries with a count above 0, read from the
// file's bytes.
std::set<std::string> TagsWithElements(const std::string& file) {
  const auto u32 = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | std::uint8_t(file.at(at + std::size_t(i)));
    return value;
  };
  std::set<std::string> tags;
  for (std::uint32_t i = 0; i != u32(8); ++i) {
    const std::size_t entry = u32(4) + 16 * std::size_t(i);
    if (u32(entry + 8) != 0)
      tags.insert({file[entry + 3], file[entry + 2], file[entry + 1], file[entry]});
  }
  return tags;
}

TEST(SampleModel, HoldsABlockOfEveryKnownTag) {
  const std::set<std::string> known = {
      "CHAR", "U8__", "U16_", "I32_", "U32_", "REAL", "VEC2", "VEC3", "VEC4", "QUAT", "BNDS",
      "IREF", "MD33", "MODL", "SEQS", "SDEV", "SD3V", "SDR3", "SD4Q", "SDMB", "STG_", "STC_",
      "STS_", "DIV_", "REGN", "BAT_", "MSEC", "BONE", "ATT_", "EVNT", "MATM", "MAT_", "LAYR"};
  const std::set<std::string> held = TagsWithElements(ReadFile(kSample));
  for (const std::string& tag : known) EXPECT_TRUE(held.contains(tag)) << tag;
}

TEST(SampleModel, ToolWritesTheReportOfItsBytes) {
  const ScratchDir scratch;
  const ToolRun run =
      RunTool({kSample.string(), (scratch / "sample.html").string()}, scratch.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const std::string file = ReadFile(kSample);
  const std::string report = ReadFile(scratch / "sample.html");
  EXPECT_TRUE(reference::SameText(
      report,
      reference::Report({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()})));
  // A few lines of it, written out by hand from the sample's generator.
  for (const std::string_view line :
       {"<div><a name='i_2'></a><b>#2</b> U8__-0 [24] <a href='#a_40'> 0x40</a></div>\n",
        "<span>{\0, \0, \x80, ?, \0, \0, \0, \0, \0, \0, \x80, \xbf, \xff, \0, \0, \x7f, Q, &lt;, "
        "&amp;, &gt;, \x10,  , 0, @, }</span></br>",
        "<span>'Models/Sample/Quorbel.m3'</span></br>", "<b>Version = </b>23</br>",
        "<b>Rotation = </b>(1, 0, 0, 0)</br>", "<b>d5 = </b>-1</br>"}) {
    EXPECT_NE(report.find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace quorbel::testing
