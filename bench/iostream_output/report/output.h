// The report writer as a straightforward implementation has it: every piece
// of text and every number goes through std::ostream's operator<<, with
// std::hex and std::dec switching the base, over a stream buffer of the
// size a std::ofstream uses. Built in place of src/report/output.h into the
// iostream baseline of the benchmark; same interface, same report bytes.
// Text written straight into reserved room (the lines of forms.h) goes to
// the stream as one piece, its numbers written by operator<<
// (number_text.h).
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string_view>

#include "report/output_line.h"
#include "report/sink.h"

namespace quorbel {

// A stream buffer over a sink, BUFSIZ bytes at a time like std::filebuf.
class SinkBuffer final : public std::streambuf {
 public:
  explicit SinkBuffer(Sink& sink) : sink_(sink) { setp(buffer_, buffer_ + sizeof buffer_); }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  Sink& sink_;
  char buffer_[BUFSIZ];
};

class Output {
 public:
  static constexpr std::size_t kMaxReserve = 4096;

  template <std::size_t kRoom>
  using Line = OutputLine<Output, kRoom>;

  explicit Output(Sink& sink, std::size_t capacity = 0);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void Text(std::string_view text) { stream_ << text; }

  char* Reserve([[maybe_unused]] std::size_t size) {
    assert(size <= kMaxReserve);
    return room_;
  }
  void Advance(char* end) { stream_.write(room_, end - room_); }

  bool Flush();
  bool Failed() const { return stream_.fail(); }

 private:
  char room_[kMaxReserve];
  SinkBuffer buffer_;
  std::ostream stream_;
};

}  // namespace quorbel
