// The report writer: collects text in a large buffer and hands it to a sink
// in big pieces. Once the sink fails, everything after is dropped and
// Failed() stays true.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "report/output_line.h"
#include "report/room_check.h"
#include "report/sink.h"

namespace quorbel {

class Output {
 public:
  static constexpr std::size_t kDefaultCapacity = std::size_t(1) << 20;
  // The most room that Reserve gives, and the least capacity.
  static constexpr std::size_t kMaxReserve = 4096;

  // One line or form written straight into the buffer (output_line.h).
  template <std::size_t kRoom>
  using Line = OutputLine<Output, kRoom>;

  explicit Output(Sink& sink, std::size_t capacity = kDefaultCapacity);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void Text(std::string_view text) {
    if (text.size() <= std::size_t(end_ - next_)) {
      std::memcpy(next_, text.data(), text.size());
      next_ += text.size();
    } else {
      LongText(text);
    }
  }

  // Room for `size` bytes, at most kMaxReserve, to be written straight into
  // the buffer; Advance(end) then keeps what was written up to `end`.
  char* Reserve(std::size_t size) {
    if constexpr (kRoomChecks) CheckRoom(size <= kMaxReserve, "a reservation past kMaxReserve");
    if (std::size_t(end_ - next_) < size) Flush();
    return next_;
  }
  void Advance(char* end) {
    if constexpr (kRoomChecks)
      CheckRoom(end >= next_ && end <= end_, "a line ended outside the buffer");
    next_ = end;
  }

  // Hands the buffered text to the sink; false once any write has failed.
  bool Flush();
  bool Failed() const { return failed_; }
  // How many bytes of the report have been written so far, held or handed on.
  std::uint64_t Position() const { return handedOn_ + std::uint64_t(next_ - buffer_.get()); }

 private:
  void LongText(std::string_view text);

  Sink& sink_;
  std::unique_ptr<char[]> buffer_;
  char* next_;
  char* end_;
  std::uint64_t handedOn_ = 0;
  bool failed_ = false;
};

}  // namespace quorbel
