#include "report/input.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace quorbel {
namespace {

// File positions of 64 bits: std::fseek and std::ftell take a long, which
// has 32 bits on Windows.
#ifdef _WIN32
using FilePosition = __int64;
int SeekFile(std::FILE* file, FilePosition offset, int origin) {
  return _fseeki64(file, offset, origin);
}
FilePosition TellFile(std::FILE* file) { return _ftelli64(file); }
#else
using FilePosition = long;
int SeekFile(std::FILE* file, FilePosition offset, int origin) {
  return std::fseek(file, offset, origin);
}
FilePosition TellFile(std::FILE* file) { return std::ftell(file); }
#endif

}  // namespace

void Input::Read(void* destination, std::size_t size) {
  auto* bytes = static_cast<std::byte*>(destination);
  std::size_t copied = 0;
  if (!failed_) {
    const std::optional<std::size_t> read = ReadAt(position_, bytes, size);
    failed_ = !read.has_value();
    copied = read.value_or(0);
  }
  std::memset(bytes + copied, 0, size - copied);
  position_ += size;
}

std::optional<std::size_t> MemoryInput::ReadAt(std::uint64_t offset, std::byte* destination,
                                               std::size_t size) {
  if (offset >= bytes_.size()) return 0;
  const auto copied = std::size_t(std::min<std::uint64_t>(size, bytes_.size() - offset));
  std::memcpy(destination, bytes_.data() + offset, copied);
  return copied;
}

FileInput::FileInput(std::FILE* file) : file_(file) {
  if (SeekFile(file_, 0, SEEK_END) == 0) {
    const FilePosition end = TellFile(file_);
    if (end > 0) size_ = std::uint64_t(end);
  }
  filePosition_ = size_;
}

// A read that comes back short without an error met the end of a file that
// has become shorter since its size was taken: the rest reads as zeros.
std::optional<std::size_t> FileInput::ReadAt(std::uint64_t offset, std::byte* destination,
                                             std::size_t size) {
  if (offset >= size_) return 0;
  const auto wanted = std::size_t(std::min<std::uint64_t>(size, size_ - offset));
  if (offset != filePosition_) {
    if (offset > std::uint64_t(std::numeric_limits<FilePosition>::max()) ||
        SeekFile(file_, FilePosition(offset), SEEK_SET) != 0) {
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
