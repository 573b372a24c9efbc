/*
 * Passes buffered report text to the sink when the buffer fills or is flushed; a refused write
 * becomes a stream failure.
 */
#include "report/output.h"

namespace quorbel {

SinkBuffer::int_type SinkBuffer::overflow(int_type c) {
  if (sync() != 0) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int SinkBuffer::sync() {
  // Measured before setp moves pptr back to the start; the bytes themselves stay in place for
  // Write.
  const std::size_t size = std::size_t(pptr() - pbase());
  setp(buffer_, buffer_ + sizeof buffer_);
  return size == 0 || sink_.Write(buffer_, size) ? 0 : -1;
}

Output::Output(Sink& sink, std::size_t) : buffer_(sink), stream_(&buffer_) {}

bool Output::Flush() {
  stream_.flush();
  return !stream_.fail();
}

}  // namespace quorbel
