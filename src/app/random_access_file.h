// The M3 file is read at any offset, and its size must be known before the
// first read. A pipe, a FIFO or a terminal offers neither; some files (as
// under /proc) report a size of 0 whatever they hold.
#pragma once

#include "app/platform.h"

namespace quorbel {

// Returns `file` itself when it is a plain file of nonzero size. Otherwise
// copies every byte that can be read from `file` into an anonymous
// temporary file, which goes when it is closed or when the process ends,
// and returns that copy, positioned at its start, closing `file`.
// Returns nullptr when the copy cannot be made: a read error, or no room
// for a temporary file.
app::File RandomAccessFile(app::File file);

}  // namespace quorbel
