// A sink that discards the report, refuses every write past a cap, and
// checks on the way that the report shows bytes from the file only as text.
#pragma once

#include <cstddef>
#include <string_view>

#include "markup_check.h"
#include "report/output.h"

namespace quorbel::fuzz {

class CappedSink final : public Sink {
 public:
  explicit CappedSink(std::size_t cap) : cap_(cap) {}

  bool Write(const char* data, std::size_t size) override {
    if (size > cap_ - taken_) return false;
    taken_ += size;
    markup_.Take(std::string_view(data, size));
    return true;
  }

  // True if every '<' and '&' of what the sink took begins the report's own
  // markup.
  bool MarkupSafe() const { return markup_.Safe(); }

 private:
  std::size_t cap_;
  std::size_t taken_ = 0;
  MarkupCheck markup_;
};

}  // namespace quorbel::fuzz
