// Checks the float text of every one of the 2^32 float bit patterns against
// snprintf("%g"), on up to 8 threads. Prints the first mismatches found, the
// count, and the time taken; exits 0 only if there are none.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "floatcheck/float_check.h"

int main() {
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  constexpr std::uint64_t kPatterns = std::uint64_t(1) << 32;
  constexpr std::uint64_t kSlice = std::uint64_t(1) << 24;
  std::atomic<std::uint64_t> nextSlice{0};
  std::atomic<std::uint64_t> mismatches{0};
  std::mutex printing;
  int shown = 0;
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (unsigned t = 0; t != threads; ++t) {
    workers.emplace_back([&] {
      for (std::uint64_t slice; (slice = nextSlice.fetch_add(kSlice)) < kPatterns;) {
        mismatches += quorbel::floatcheck::CheckPatterns(
            slice, slice + kSlice, 1, [&](const quorbel::floatcheck::Mismatch& m) {
              const std::lock_guard lock(printing);
              if (shown++ < 20) {
                std::printf("0x%08" PRIx32 ": expected \"%s\", wrote \"%s\"\n", m.bits,
                            m.expected.c_str(), m.actual.c_str());
              }
            });
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%" PRIu64 " of %" PRIu64 " float texts differ from %%g (%u threads, %.0f s)\n",
              mismatches.load(), kPatterns, threads, elapsed.count());
  return mismatches == 0 ? 0 : 1;
}
