// Every input kept in the fuzz corpus, the regression inputs of faults the
// fuzzer found among them, goes through the fuzz target once. Under the
// sanitizer build (make test-asan) this repeats the fuzzer's checks.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "tool_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace quorbel::testing {
namespace {

TEST(FuzzCorpus, EveryKeptInputConverts) {
  const std::filesystem::path corpus =
      std::filesystem::path(QUORBEL_SOURCE_DIR) / "fuzz" / "corpus";
  ASSERT_TRUE(std::filesystem::is_directory(corpus));
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    const std::string bytes = ReadFile(entry.path());
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        0);
  }
}

}  // namespace
}  // namespace quorbel::testing
