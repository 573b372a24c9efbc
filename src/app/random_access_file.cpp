#include "app/random_access_file.h"

#include <cstddef>
#include <memory>

namespace quorbel {

namespace {

constexpr std::size_t kCopyChunkBytes = std::size_t(1) << 20;

// Copies `from` to its end into `to`, one chunk at a time, and rewinds `to`.
bool CopyToEnd(std::FILE* from, std::FILE* to) {
  const std::unique_ptr<char[]> chunk(new char[kCopyChunkBytes]);
  std::size_t got = 0;
  do {
    got = std::fread(chunk.get(), 1, kCopyChunkBytes, from);
    if (std::fwrite(chunk.get(), 1, got, to) != got) return false;
  } while (got == kCopyChunkBytes);
  return !std::ferror(from) && std::fflush(to) == 0 && std::fseek(to, 0, SEEK_SET) == 0;
}

}  // namespace

app::File RandomAccessFile(app::File file) {
  if (app::IsPlainFileWithSize(file.get())) return file;
  app::File copy = app::AnonymousTemporaryFile();
  if (copy != nullptr && !CopyToEnd(file.get(), copy.get())) copy.reset();
  return copy;
}

}  // namespace quorbel
