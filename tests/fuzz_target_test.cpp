// The fuzz target's checks outside the fuzzer: that the report shows bytes
// of the file only as text, on every input kept in the fuzz corpus (among
// them the regression inputs of faults the fuzzer found). Under the
// sanitizer build (make test-asan) this repeats the fuzzer's checks.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "capped_sink.h"
#include "m3builder/sample_model.h"
#include "markup_check.h"
#include "report_harness.h"
#include "tool_runner.h"

namespace quorbel::testing {
namespace {

// The fuzz target's cap on the report of one input.
constexpr std::size_t kFuzzReportCap = std::size_t(4) << 20;

bool Safe(const std::vector<std::string_view>& pieces) {
  fuzz::MarkupCheck check;
  for (const std::string_view piece : pieces) check.Take(piece);
  return check.Safe();
}

TEST(MarkupCheck, TakesOnlyTheReportsOwnMarkup) {
  struct Case {
    std::vector<std::string_view> pieces;
    bool safe;
  };
  for (const Case& c : std::vector<Case>{
           {{"<div><a name='a_0'></a><h3>0x0 &lt;&amp;&gt; [1]</h3>\n</div>\n"}, true},
           {{"<b>a</b> <a href='#i_1'>#1</a></br><span>{}</span>"}, true},
           {{"<d", "iv>", "</b", ">"}, true},
           {{"<div></d"}, true},
           {{"<span>'<script>'</span>"}, false},
           {{"<sc", "ript>"}, false},
           {{"a &quot; b</div>"}, false},
           {{"</div><x"}, false},
           {{"<div>", "<"}, true},
           {{"<div>", "&"}, true},
       }) {
    EXPECT_EQ(Safe(c.pieces), c.safe) << ::testing::PrintToString(c.pieces);
  }
  const std::string sample = Report(builder::MakeSampleModel());
  EXPECT_TRUE(Safe({sample}));
}

TEST(FuzzCorpus, EveryKeptInputGivesSafeMarkup) {
  const std::filesystem::path corpus =
      std::filesystem::path(QUORBEL_SOURCE_DIR) / "fuzz" / "corpus";
  ASSERT_TRUE(std::filesystem::is_directory(corpus));
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    const std::string bytes = ReadFile(entry.path());
    MemoryInput input(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    fuzz::MarkupCheckedSink sink(kFuzzReportCap);
    quorbel::Convert(input, sink);
    EXPECT_TRUE(sink.MarkupSafe()) << entry.path().filename().string();
  }
}

}  // namespace
}  // namespace quorbel::testing
