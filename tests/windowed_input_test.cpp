// The page's input, which reads the model in windows and chunks from the
// page: every read gives the bytes that a read of the model in memory
// gives, small reads cross to the page seldom, large ones go straight to
// the caller, and a failed or short fetch is never taken for bytes.
#include "web/windowed_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

namespace quorbel {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t kWindow = WindowedInput::kWindowBytes;

// A model of `bytes`, of which only the first `held` can be fetched (fewer
// than its size where the file has shrunk since), whose fetches from
// `failingFrom` on fail.
class ModelInput final : public WindowedInput {
 public:
  explicit ModelInput(const Bytes& bytes)
      : WindowedInput(bytes.size()), held(bytes.size()), bytes_(bytes) {}

  struct Fetched {
    std::uint64_t offset;
    std::size_t size;
    std::byte* destination;
  };
  std::vector<Fetched> fetches;
  std::size_t held;
  std::size_t failingFrom = SIZE_MAX;

 private:
  std::optional<std::size_t> Fetch(std::uint64_t offset, std::byte* destination,
                                   std::size_t size) override {
    fetches.push_back({offset, size, destination});
    if (fetches.size() > failingFrom) return std::nullopt;
    EXPECT_LT(offset, bytes_.size());
    EXPECT_LE(size, bytes_.size() - offset) << "a fetch past the model's end";
    if (offset >= held) return 0;
    const std::size_t copied = std::min<std::size_t>(size, held - std::size_t(offset));
    std::memcpy(destination, bytes_.data() + offset, copied);
    return copied;
  }

  const Bytes& bytes_;
};

Bytes Model(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i != size; ++i) bytes[i] = std::uint8_t(i * 7 + i / 251);
  return bytes;
}

// `size` bytes of the first `held` of `model` from `offset`, zeros past them.
Bytes Expected(const Bytes& model, std::size_t held, std::uint64_t offset, std::size_t size) {
  Bytes bytes(size, 0);
  for (std::size_t i = 0; i != size && offset + i < held; ++i) bytes[i] = model[offset + i];
  return bytes;
}

Bytes ReadAt(Input& input, std::uint64_t offset, std::size_t size) {
  Bytes read(size, 0x55);
  input.Seek(offset);
  input.Read(read.data(), read.size());
  return read;
}

TEST(WindowedInput, ReadsWhatTheModelHoldsAtAnyOffsetAndSize) {
  const Bytes model = Model(3 * kWindow + 1001);
  ModelInput input(model);
  EXPECT_EQ(input.Size(), model.size());
  struct Step {
    std::uint64_t offset;
    std::size_t size;
  };
  const std::uint64_t end = model.size();
  for (const Step& step :
       {Step{0, 16}, Step{end, 4}, Step{16, 16}, Step{kWindow - 8, 16}, Step{kWindow - 8, 8},
        Step{100, 2}, Step{kWindow, kWindow}, Step{kWindow + 1, kWindow - 1},
        Step{5, 2 * kWindow + 3}, Step{end - 1, 1}, Step{end - 3, 8}, Step{end, 4},
        Step{end + 5000, 8}, Step{end - kWindow + 1, kWindow + 20}, Step{0, 4 * kWindow}}) {
    EXPECT_EQ(ReadAt(input, step.offset, step.size),
              Expected(model, model.size(), step.offset, step.size))
        << step.offset << " + " << step.size;
  }
  EXPECT_FALSE(input.Failed());
}

TEST(WindowedInput, SmallReadsShareOneFetchLargeOnesGoStraightToTheCaller) {
  const Bytes model = Model(4 * kWindow);
  ModelInput input(model);
  for (std::size_t at = 0; at + 24 <= kWindow; at += 24) {
    ASSERT_EQ(ReadAt(input, at, 24), Expected(model, model.size(), at, 24)) << at;
  }
  // The window's first and last bytes too.
  ASSERT_EQ(ReadAt(input, 0, 4), Expected(model, model.size(), 0, 4));
  ASSERT_EQ(ReadAt(input, kWindow - 16, 16), Expected(model, model.size(), kWindow - 16, 16));
  ASSERT_EQ(input.fetches.size(), 1u);
  EXPECT_EQ(input.fetches[0].offset, 0u);
  EXPECT_EQ(input.fetches[0].size, kWindow);

  // A read of the window's size is large.
  Bytes large(kWindow);
  input.Seek(kWindow);
  input.Read(large.data(), large.size());
  EXPECT_EQ(large, Expected(model, model.size(), kWindow, large.size()));
  ASSERT_EQ(input.fetches.size(), 2u);
  EXPECT_EQ(input.fetches[1].destination, reinterpret_cast<std::byte*>(large.data()));
  EXPECT_EQ(input.fetches[1].size, large.size());

  // A read at the window's last bytes, then one back at its start: the
  // window is refilled only for the first.
  ASSERT_EQ(ReadAt(input, 4 * kWindow - 4, 4), Expected(model, model.size(), 4 * kWindow - 4, 4));
  ASSERT_EQ(ReadAt(input, 8, 4), Expected(model, model.size(), 8, 4));
  ASSERT_EQ(input.fetches.size(), 4u);
  EXPECT_EQ(input.fetches[2].offset, 4 * kWindow - 4);
  EXPECT_EQ(input.fetches[2].size, 4u) << "a window is fetched only up to the model's end";
}

TEST(WindowedInput, BytesThatAShrunkenModelNoLongerHoldsReadAsZerosAndAreAskedForAgain) {
  const Bytes model = Model(2 * kWindow);
  ModelInput input(model);
  // The window first filled in full, so that what a short fetch leaves of
  // it holds bytes of the model.
  ASSERT_EQ(ReadAt(input, kWindow, 16), Expected(model, model.size(), kWindow, 16));
  input.held = 1000;
  EXPECT_EQ(ReadAt(input, 990, 20), Expected(model, 1000, 990, 20));
  input.held = model.size();
  EXPECT_EQ(ReadAt(input, 995, 20), Expected(model, model.size(), 995, 20));
  EXPECT_EQ(input.fetches.size(), 3u);
  EXPECT_FALSE(input.Failed());
}

TEST(WindowedInput, AFailedFetchFailsTheInputAndGivesNoBytes) {
  const Bytes model = Model(3 * kWindow);
  for (const std::size_t size : {std::size_t(16), 2 * kWindow}) {
    ModelInput input(model);
    ASSERT_EQ(ReadAt(input, 0, 16), Expected(model, model.size(), 0, 16));
    input.failingFrom = 1;
    EXPECT_EQ(ReadAt(input, kWindow, size), Bytes(size, 0)) << size;
    EXPECT_TRUE(input.Failed());
    EXPECT_EQ(ReadAt(input, 0, 16), Bytes(16, 0)) << "no read after the failure";
  }
}

}  // namespace
}  // namespace quorbel
