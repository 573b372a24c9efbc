/*
 * Formats numbers through one shared std::ostream: Into points its buffer at the caller's memory,
 * operator<< writes the characters there, and End returns the position just past the last one. No
 * terminating null is added.
 */
#include "report/number_text.h"

#include <ostream>
#include <streambuf>

namespace quorbel {

namespace {

// One stream, kept for the whole run, that writes into the caller's buffer.
class BufferStream {
 public:
  std::ostream& Into(char* out) {
    buffer_.Into(out);
    return stream_;
  }
  char* End() { return buffer_.End(); }

 private:
  struct Buffer final : std::streambuf {
    void Into(char* out) { setp(out, out + kMaxNumberText); }
    char* End() { return pptr(); }
  };
  Buffer buffer_;
  std::ostream stream_{&buffer_};
};

BufferStream stream;

}  // namespace

char* DecimalText(char* out, std::uint32_t value) {
  stream.Into(out) << value;
  return stream.End();
}

char* DecimalText(char* out, std::int32_t value) {
  stream.Into(out) << value;
  return stream.End();
}

char* HexadecimalText(char* out, std::uint32_t value) {
  // The base stays set in the shared stream, so without std::dec a later DecimalText of 255 would
  // write "ff".
  stream.Into(out) << std::hex << value << std::dec;
  return stream.End();
}

char* FloatText(char* out, float value) {
  stream.Into(out) << value;
  return stream.End();
}

}  // namespace quorbel
