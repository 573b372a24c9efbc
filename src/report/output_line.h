// The scoped writer of one line or form, shared by the report writer and
// the iostream baseline, which each name it Output::Line.
#pragma once

#include <cassert>
#include <cstddef>

namespace quorbel {

// Writes the pieces of one line straight into the writer's buffer: it
// reserves kRoom bytes when made, puts each piece where the last ended, and
// keeps what was written when it goes out of scope. Checked builds assert
// that each piece stayed within the room it claimed and the line within
// kRoom.
template <typename Writer, std::size_t kRoom>
class OutputLine {
 public:
  static_assert(kRoom <= Writer::kMaxReserve);

  explicit OutputLine(Writer& output)
      : output_(output), start_(output.Reserve(kRoom)), end_(start_) {}
  OutputLine(const OutputLine&) = delete;
  OutputLine& operator=(const OutputLine&) = delete;
  ~OutputLine() {
    assert(std::size_t(end_ - start_) <= kRoom);
    output_.Advance(end_);
  }

  // One piece: `text(out)` writes it from `out`, within `room` bytes, and
  // returns its end.
  template <typename Text>
  void Piece([[maybe_unused]] std::size_t room, const Text& text) {
    [[maybe_unused]] char* const begin = end_;
    end_ = text(end_);
    assert(std::size_t(end_ - begin) <= room);
  }

 private:
  Writer& output_;
  char* const start_;
  char* end_;
};

}  // namespace quorbel
