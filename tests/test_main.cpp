// GoogleTest's main, with one line on the error stream for each skipped test
// that tells why it was skipped: ctest keeps the line in its log, where
// `make test` finds it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

class SkipReasons final : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo& test) override {
    const ::testing::TestResult& result = *test.result();
    if (!result.Skipped()) return;
    std::string reason;
    for (int i = 0; i != result.total_part_count(); ++i) {
      const ::testing::TestPartResult& part = result.GetTestPartResult(i);
      if (part.skipped()) reason += part.message();
    }
    for (char& c : reason) {
      if (c == '\n') c = ' ';
    }
    if (reason.empty()) reason = "no reason given";
    std::fprintf(stderr, "SKIPPED: %s.%s: %s\n", test.test_suite_name(), test.name(),
                 reason.c_str());
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new SkipReasons);
  return RUN_ALL_TESTS();
}
