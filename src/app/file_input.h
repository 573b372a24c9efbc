// The M3 file as the entry opens it: an input read with absolute
// positioning of 64 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "report/input.h"

namespace quorbel {

// An open file; its size is taken once, when it is wrapped. The caller owns
// the file.
class FileInput final : public Input {
 public:
  explicit FileInput(std::FILE* file);

  std::uint64_t Size() const override { return size_; }

 protected:
  std::optional<std::size_t> ReadAt(std::uint64_t offset, std::byte* destination,
                                    std::size_t size) override;

 private:
  static constexpr std::uint64_t kUnknownPosition = UINT64_MAX;

  std::FILE* file_;
  std::uint64_t size_ = 0;
  std::uint64_t filePosition_ = 0;
};

}  // namespace quorbel
