#include "app/random_access_file.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace quorbel {

namespace {

constexpr std::size_t kCopyChunkBytes = std::size_t(1) << 20;

std::string ErrnoText(int error) { return std::generic_category().message(error); }

// The error of a write that failed or came back short: the system's, where
// it gave one.
int FailedWriteErrno() { return errno != 0 ? errno : EIO; }

// Copies `from` to its end into `to`, after the bytes `first` already read
// from it, one chunk at a time, and rewinds `to`. Returns the error of the
// first write to `to` that failed, or 0; `from` tells its own error.
int CopyToEnd(std::string_view first, std::FILE* from, std::FILE* to) {
  if (std::fwrite(first.data(), 1, first.size(), to) != first.size()) return FailedWriteErrno();
  const std::unique_ptr<char[]> chunk(new char[kCopyChunkBytes]);
  std::size_t got = 0;
  do {
    got = std::fread(chunk.get(), 1, kCopyChunkBytes, from);
    if (std::fwrite(chunk.get(), 1, got, to) != got) return FailedWriteErrno();
  } while (got == kCopyChunkBytes);
  if (std::ferror(from)) return 0;
  if (std::fflush(to) != 0 || std::fseek(to, 0, SEEK_SET) != 0) return FailedWriteErrno();
  return 0;
}

RandomAccess Copy(std::FILE* file, std::string_view first) {
  app::TemporaryFile copy = app::AnonymousTemporaryFile();
  if (copy.file == nullptr) return {nullptr, copy.folder, copy.cause};
  const int error = CopyToEnd(first, file, copy.file.get());
  if (error == 0 && !std::ferror(file)) return {std::move(copy.file), "", ""};
  if (error == 0) return {};
  return {nullptr, copy.folder, ErrnoText(error)};
}

}  // namespace

RandomAccess RandomAccessFile(app::File file) {
  const std::optional<std::uint64_t> size = app::PlainFileSize(file.get());
  if (!size) return Copy(file.get(), "");
  if (*size > 0) return {std::move(file), "", ""};
  // A size of 0 is the truth for an empty file, and no more than a guess
  // for some others (under /proc): one byte tells them apart.
  char byte = 0;
  if (std::fread(&byte, 1, 1, file.get()) == 1) {
    return Copy(file.get(), std::string_view(&byte, 1));
  }
  if (std::ferror(file.get())) return {};
  std::rewind(file.get());
  return {std::move(file), "", ""};
}

}  // namespace quorbel
