#include "app/file_input.h"

#include <algorithm>
#include <limits>

#include "app/platform.h"

namespace quorbel {

FileInput::FileInput(std::FILE* file) : file_(file) {
  const std::optional<app::FilePosition> end = app::EndOfFile(file_);
  if (end && *end > 0) size_ = std::uint64_t(*end);
  filePosition_ = size_;
}

// A read that comes back short without an error met the end of a file that
// has become shorter since its size was taken: the rest reads as zeros.
std::optional<std::size_t> FileInput::ReadAt(std::uint64_t offset, std::byte* destination,
                                             std::size_t size) {
  if (offset >= size_) return 0;
  const auto wanted = std::size_t(std::min<std::uint64_t>(size, size_ - offset));
  if (offset != filePosition_) {
    if (offset > std::uint64_t(std::numeric_limits<app::FilePosition>::max()) ||
        !app::SeekFile(file_, app::FilePosition(offset))) {
      filePosition_ = kUnknownPosition;
      return std::nullopt;
    }
  }
  const std::size_t copied = std::fread(destination, 1, wanted, file_);
  if (copied == wanted) {
    filePosition_ = offset + copied;
    return copied;
  }
  filePosition_ = kUnknownPosition;
  if (std::ferror(file_)) return std::nullopt;
  std::clearerr(file_);
  return copied;
}

}  // namespace quorbel
