// The report writer: collects text in a large buffer and hands it to a sink
// in big pieces. Once the sink fails, everything after is dropped and
// Failed() stays true.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "report/number_text.h"
#include "report/sink.h"

namespace quorbel {

class Output {
 public:
  static constexpr std::size_t kDefaultCapacity = std::size_t(1) << 20;
  // The most room that Reserve gives, and the least capacity.
  static constexpr std::size_t kMaxReserve = 4096;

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

  void Char(char c) {
    if (next_ == end_) Flush();
    *next_++ = c;
  }

  // Bytes from the file shown as text: '&', '<' and '>' become character
  // references, every other byte is written as it is.
  void EscapedText(std::string_view text);
  void EscapedChar(char c) {
    if (c == '&' || c == '<' || c == '>') [[unlikely]] {
      CharacterReference(c);
    } else {
      Char(c);
    }
  }

  void Decimal(std::uint32_t value) { next_ = DecimalText(Room(), value); }
  void Decimal(std::int32_t value) { next_ = DecimalText(Room(), value); }
  void Hexadecimal(std::uint32_t value) { next_ = HexadecimalText(Room(), value); }
  void Float(float value) { next_ = FloatText(Room(), value); }

  // Room for at least `size` bytes (up to kMaxReserve) to be written
  // straight into the buffer; Advance(end) then keeps what was written up
  // to `end`. A run of small pieces written so keeps its position in a
  // register instead of going through the writer for each piece.
  char* Reserve(std::size_t size) {
    if (std::size_t(end_ - next_) < size) Flush();
    return next_;
  }
  void Advance(char* end) { next_ = end; }

  // Hands the buffered text to the sink; false once any write has failed.
  bool Flush();
  bool Failed() const { return failed_; }

 private:
  char* Room() {
    if (end_ - next_ < kMaxNumberText) Flush();
    return next_;
  }
  void LongText(std::string_view text);
  void CharacterReference(char c);

  Sink& sink_;
  std::unique_ptr<char[]> buffer_;
  char* next_;
  char* end_;
  bool failed_ = false;
};

}  // namespace quorbel
