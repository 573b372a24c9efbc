// The bundled sample model: kept in step with its generator, and converted
// by the tool without complaint.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "m3builder/sample_model.h"
#include "report/tag_handler_map.h"
#include "report_harness.h"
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

TEST(SampleModel, ToolConvertsIt) {
  const fs::path dir = fs::temp_directory_path() / ("quorbel-sample-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const ToolRun run = RunTool({kSample.string(), (dir / "sample.html").string()}, dir);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const builder::Bytes sample = builder::MakeSampleModel();
  EXPECT_EQ(ReadFile(dir / "sample.html"), Report(sample));
  fs::remove_all(dir);
}

TEST(SampleModel, EveryEntryHasItsSection) {
  const builder::Bytes sample = builder::MakeSampleModel();
  const ReportRun run = Convert(sample);
  EXPECT_TRUE(run.result.written);
  EXPECT_FALSE(run.result.oversized.has_value());
  EXPECT_TRUE(run.text.ends_with("</div>\n</div>\n"));
}

TEST(SampleModel, EveryRegisteredTagHasAFilledSection) {
  const std::string report = Report(builder::MakeSampleModel());
  for (const auto& [value, handler] : TagHandlerMap) {
    // Headings read "<h3>0xOFFSET TAG [COUNT]</h3>"; index rows write the
    // tag followed by its version instead.
    const std::string heading = " " + std::string(NameOf(Tag{value}).View()) + " [";
    bool filled = false;
    for (std::size_t at = report.find(heading); at != std::string::npos && !filled;
         at = report.find(heading, at + 1)) {
      const std::size_t body = report.find("</h3>\n", at) + 6;
      filled = report.compare(body, 6, "</div>") != 0;
    }
    EXPECT_TRUE(filled) << NameOf(Tag{value}).View();
  }
}

}  // namespace
}  // namespace quorbel::testing
