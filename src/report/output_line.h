// The scoped writer of one line or form, shared by the report writer and
// the iostream baseline, which each name it Output::Line.
#pragma once

#include <cstddef>

#include "report/room_check.h"

namespace quorbel {

// Writes the pieces of one line straight into the writer's buffer: it
// reserves kRoom bytes when made, puts each piece where the last ended, and
// keeps what was written when it goes out of scope. With the room checks
// live (room_check.h), each piece is checked to stay within the room it
// claims, and the rooms claimed to stay within kRoom, whatever the text:
// so a line given one piece more than its room stops the program even when
// the texts are short.
template <typename Writer, std::size_t kRoom>
class OutputLine {
 public:
  static_assert(kRoom <= Writer::kMaxReserve);

  explicit OutputLine(Writer& output) : output_(output), end_(output.Reserve(kRoom)) {}
  OutputLine(const OutputLine&) = delete;
  OutputLine& operator=(const OutputLine&) = delete;
  ~OutputLine() { output_.Advance(end_); }

  // One piece: `text(out)` writes it from `out`, within `room` bytes, and
  // returns its end.
  template <typename Text>
  void Piece([[maybe_unused]] std::size_t room, const Text& text) {
    if constexpr (kRoomChecks) {
      claimed_ += room;
      CheckRoom(claimed_ <= kRoom, "the pieces of a line claim more than the room it reserved");
    }
    [[maybe_unused]] char* const begin = end_;
    end_ = text(end_);
    if constexpr (kRoomChecks) {
      CheckRoom(std::size_t(end_ - begin) <= room, "a piece wrote past the room it claimed");
    }
  }

 private:
  Writer& output_;
  char* end_;
  std::size_t claimed_ = 0;
};

}  // namespace quorbel
