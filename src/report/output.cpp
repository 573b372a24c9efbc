/*
 * Text gathers between the buffer's start and next_, and goes to the sink when room runs out or
 * Flush is called.
 */
#include "report/output.h"

#include <algorithm>

namespace quorbel {

Output::Output(Sink& sink, std::size_t capacity)
    : sink_(sink),
      buffer_(new char[std::max(capacity, kMaxReserve)]),
      next_(buffer_.get()),
      end_(buffer_.get() + std::max(capacity, kMaxReserve)) {}

bool Output::Flush() {
  const std::size_t size = std::size_t(next_ - buffer_.get());
  next_ = buffer_.get();
  // Counted even when the write fails or is skipped, so Position() stays the same across a flush.
  handedOn_ += size;
  if (!failed_ && size != 0 && !sink_.Write(buffer_.get(), size)) failed_ = true;
  return !failed_;
}

void Output::LongText(std::string_view text) {
  Flush();
  if (text.size() <= std::size_t(end_ - next_)) {
    Text(text);
  } else {
    handedOn_ += text.size();
    if (!failed_ && !sink_.Write(text.data(), text.size())) failed_ = true;
  }
}

}  // namespace quorbel
