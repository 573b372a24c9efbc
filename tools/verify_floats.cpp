// Checks the float text of every one of the 2^32 float bit patterns against
// snprintf("%g"), on up to 8 threads. Prints the first mismatches found, a
// line of progress every few seconds, the count, and the time taken; exits 0
// only if there are none.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "floatcheck/float_check.h"

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr std::uint64_t kPatterns = std::uint64_t(1) << 32;
// 2^32 / 2^24 gives 256 whole slices, so the running total lands exactly on kPatterns, which the
// end test compares for equality.
constexpr std::uint64_t kSlice = std::uint64_t(1) << 24;
constexpr auto kProgressEvery = std::chrono::seconds(5);

// "4 min 10 s", "35 s".
void PrintDuration(double seconds) {
  // Rounding before the split turns 59.6 into "1 min 0 s", not "60 s".
  const auto whole = std::uint64_t(seconds + 0.5);
  if (whole >= 60) {
    std::printf("%" PRIu64 " min %" PRIu64 " s", whole / 60, whole % 60);
  } else {
    std::printf("%" PRIu64 " s", whole);
  }
}

}  // namespace

int main() {
  // hardware_concurrency may return 0 when the number is unknown; the clamp then gives one worker.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::atomic<std::uint64_t> nextSlice{0};
  std::atomic<std::uint64_t> mismatches{0};
  std::mutex printing;
  std::condition_variable finished;
  std::uint64_t checked = 0;  // under `printing`
  int shown = 0;
  const auto start = Clock::now();
  std::vector<std::thread> workers;
  for (unsigned t = 0; t != threads; ++t) {
    workers.emplace_back([&] {
      // Each fetch_add claims a different slice; a worker stops once its start reaches 2^32, which
      // the 64-bit counter can pass without wrapping.
      for (std::uint64_t slice; (slice = nextSlice.fetch_add(kSlice)) < kPatterns;) {
        mismatches += quorbel::floatcheck::CheckPatterns(
            slice, slice + kSlice, 1, [&](const quorbel::floatcheck::Mismatch& m) {
              // The mutex is not recursive, so a worker must not hold it while CheckPatterns runs.
              const std::lock_guard lock(printing);
              if (shown++ < 20) {
                std::printf("0x%08" PRIx32 ": expected \"%s\", wrote \"%s\"\n", m.bits,
                            m.expected.c_str(), m.actual.c_str());
              }
            });
        const std::lock_guard lock(printing);
        checked += kSlice;
        if (checked == kPatterns) finished.notify_one();
      }
    });
  }
  {
    std::unique_lock lock(printing);
    // Sleeping releases the lock so workers can add their slices. A false result means five
    // seconds passed unfinished; a total completed before the wait starts is seen at once.
    while (!finished.wait_for(lock, kProgressEvery, [&] { return checked == kPatterns; })) {
      const double elapsed = Seconds(Clock::now() - start).count();
      std::printf("%" PRIu64 " of %" PRIu64 " patterns checked (%.0f%%), ", checked, kPatterns,
                  100.0 * double(checked) / double(kPatterns));
      if (checked == 0) {
        std::printf("no estimate yet\n");
      } else {
        std::printf("about ");
        // Assumes the rate so far holds: a quarter checked in 10 s leaves 10 * 3 = 30 s.
        PrintDuration(elapsed * double(kPatterns - checked) / double(checked));
        std::printf(" left\n");
      }
      std::fflush(stdout);
    }
  }
  // Workers use main's locals by reference, so they must end before those go away.
  for (std::thread& worker : workers) worker.join();
  const double elapsed = Seconds(Clock::now() - start).count();
  std::printf("%" PRIu64 " of %" PRIu64 " float texts differ from %%g (%u threads, %.0f s)\n",
              mismatches.load(), kPatterns, threads, elapsed);
  return mismatches == 0 ? 0 : 1;
}
