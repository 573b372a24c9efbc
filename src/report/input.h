// Positioned byte source for the M3 file. Every read gets whatever bytes the
// source holds at the current position; what lies past its end reads as
// zero. One short read never affects a later one. A read that fails with an
// error, not at the end, is remembered: from then on Failed() is true and
// every read gives zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace quorbel {

class Input {
 public:
  virtual ~Input() = default;

  void Seek(std::uint64_t offset) { position_ = offset; }
  std::uint64_t Position() const { return position_; }

  // Fills all `size` bytes at `destination` (zeros past the end of the
  // source) and advances the position by `size`.
  void Read(void* destination, std::size_t size);

  // True once a read has failed with an error.
  bool Failed() const { return failed_; }

  // How many bytes the source holds.
  virtual std::uint64_t Size() const = 0;

 protected:
  // Copies up to `size` bytes found at `offset`; returns how many it copied,
  // or nothing if the source could not be read.
  virtual std::optional<std::size_t> ReadAt(std::uint64_t offset, std::byte* destination,
                                            std::size_t size) = 0;

 private:
  std::uint64_t position_ = 0;
  bool failed_ = false;
};

// Bytes held in memory, such as a fuzz input.
class MemoryInput final : public Input {
 public:
  explicit MemoryInput(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint64_t Size() const override { return bytes_.size(); }

 protected:
  std::optional<std::size_t> ReadAt(std::uint64_t offset, std::byte* destination,
                                    std::size_t size) override;

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace quorbel
