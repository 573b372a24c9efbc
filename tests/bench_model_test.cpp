// Generated benchmark models through the tool: the report equals the one
// written by the iostream baseline, whose every number goes through
// std::ostream, so the fast number texts are checked on whole reports; and
// a block far larger than the memory bound converts within it.
#include "benchmodel/bench_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "tool_runner.h"

namespace quorbel::testing {
namespace {

namespace fs = std::filesystem;
using benchmodel::ModelKind;

class BenchModel : public ::testing::Test {
 protected:
  // Streams the model to its file, so that this process never holds it: a
  // child forked from here starts with this process's resident memory.
  fs::path Model(ModelKind kind, std::uint64_t bytes, std::uint64_t seed) {
    const fs::path path = scratch_ / "model.m3";
    std::ofstream file(path, std::ios::binary);
    benchmodel::GenerateModel(kind, bytes, seed, [&](std::span<const std::uint8_t> piece) {
      file.write(reinterpret_cast<const char*>(piece.data()), std::streamsize(piece.size()));
    });
    return path;
  }

  const ScratchDir scratchDir_;
  const fs::path& scratch_ = scratchDir_.path();
};

TEST_F(BenchModel, ReportEqualsTheIostreamBaselines) {
  for (const ModelKind kind : {ModelKind::kMixed, ModelKind::kFloats, ModelKind::kIntegers}) {
    const fs::path model = Model(kind, 2 << 20, 7);
    const ToolRun fast = RunTool({model.string(), (scratch_ / "fast.html").string()}, scratch_);
    const ToolRun exact = RunProgram(
        QUORBEL_BASELINE, {model.string(), (scratch_ / "exact.html").string()}, scratch_);
    ASSERT_EQ(fast.status, 0);
    ASSERT_EQ(exact.status, 0);
    const std::string report = ReadFile(scratch_ / "fast.html");
    EXPECT_GT(report.size(), std::size_t(4 << 20));
    EXPECT_TRUE(report == ReadFile(scratch_ / "exact.html")) << "model kind " << int(kind);
  }
}

TEST_F(BenchModel, MemoryStaysBoundedForABlockOfManyMiB) {
  const fs::path model = Model(ModelKind::kVec3Block, 48 << 20, 3);
  const ToolRun run = RunTool({model.string(), "/dev/null"}, scratch_);
  EXPECT_EQ(run.status, 0);
  EXPECT_LE(run.peakResidentKiB, 32 << 10);
}

}  // namespace
}  // namespace quorbel::testing
