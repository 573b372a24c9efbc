// The model read from the page in pieces, as the run asks for them: the
// model is held outside this module's memory, and each read crosses into
// the page. A read smaller than the window is served from a window of the
// model read ahead from its offset, so that the many small reads of
// headers, table entries and single records cross seldom; a larger read
// goes straight into the caller's buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "report/input.h"

namespace quorbel {

class WindowedInput : public Input {
 public:
  static constexpr std::size_t kWindowBytes = std::size_t(64) << 10;

  explicit WindowedInput(std::uint64_t size);

  std::uint64_t Size() const override { return size_; }

 protected:
  // Copies up to `size` bytes of the model from `offset` (below Size()) to
  // `destination`; returns how many, fewer only at the model's end, or
  // nothing if the model could not be read.
  virtual std::optional<std::size_t> Fetch(std::uint64_t offset, std::byte* destination,
                                           std::size_t size) = 0;

 private:
  std::optional<std::size_t> ReadAt(std::uint64_t offset, std::byte* destination,
                                    std::size_t size) final;

  std::uint64_t size_;
  std::unique_ptr<std::byte[]> window_;
  // The model's bytes [windowStart_, windowStart_ + windowSize_) are in the window.
  std::uint64_t windowStart_ = 0;
  std::size_t windowSize_ = 0;
};

}  // namespace quorbel
