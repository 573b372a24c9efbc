// The M3 file is read at any offset, and its size must be known before the
// first read. A pipe, a FIFO or a terminal offers neither; some files (as
// under /proc) report a size of 0 whatever they hold.
#pragma once

#include <string>

#include "app/platform.h"

namespace quorbel {

// The input as it can be read at any offset, or why it cannot be.
struct RandomAccess {
  app::File file;
  // When `file` is null because the temporary copy failed, not the input:
  // the folder of the copy and the system's reason, which is never empty.
  std::string temporaryFolder;
  std::string cause;
};

// Returns `file` itself when it is a plain file: one of nonzero size, or one
// that holds nothing. Otherwise copies every byte that can be read from
// `file` into an anonymous temporary file, which goes when it is closed or
// when the process ends, and returns that copy, positioned at its start,
// closing `file`. Returns no file when `file` cannot be read, or when the
// copy cannot be made or written.
RandomAccess RandomAccessFile(app::File file);

}  // namespace quorbel
