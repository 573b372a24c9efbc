// Positioned byte source for the M3 file. Every read gets whatever bytes the
// source holds at the current position; what lies past its end reads as
// zero. One short read never affects a later one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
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

 protected:
  // Copies up to `size` bytes found at `offset`; returns how many it copied.
  virtual std::size_t ReadAt(std::uint64_t offset, std::byte* destination,
                             std::size_t size) = 0;

 private:
  std::uint64_t position_ = 0;
};

// Bytes held in memory, such as a fuzz input.
class MemoryInput final : public Input {
 public:
  explicit MemoryInput(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

 protected:
  std::size_t ReadAt(std::uint64_t offset, std::byte* destination,
                     std::size_t size) override;

 private:
  std::span<const std::uint8_t> bytes_;
};

// An open file, read with absolute positioning. The caller owns the file.
class FileInput final : public Input {
 public:
  explicit FileInput(std::FILE* file);

 protected:
  std::size_t ReadAt(std::uint64_t offset, std::byte* destination,
                     std::size_t size) override;

 private:
  static constexpr std::uint64_t kUnknownPosition = UINT64_MAX;

  std::FILE* file_;
  std::uint64_t size_ = 0;
  std::uint64_t filePosition_ = 0;
};

}  // namespace quorbel
