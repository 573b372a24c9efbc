// Sinks that take at most a cap of report bytes in all and refuse every
// write past it, which stops the run: a report that a tiny input declares
// huge ends at the cap, and a build whose size rule is broken cannot fill
// the memory or the disk. The fuzz target and the tests share them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "markup_check.h"
#include "report/sink.h"

namespace quorbel::fuzz {

// Discards what it takes; a derived sink keeps or checks it.
class CappedSink : public Sink {
 public:
  explicit CappedSink(std::size_t cap) : cap_(cap) {}

  bool Write(const char* data, std::size_t size) final {
    if (size > cap_ - taken_) return false;
    taken_ += size;
    Take(std::string_view(data, size));
    return true;
  }

 private:
  virtual void Take(std::string_view) {}

  std::size_t cap_;
  std::size_t taken_ = 0;
};

// Keeps the text it takes.
class CappedStringSink final : public CappedSink {
 public:
  using CappedSink::CappedSink;
  std::string text;

 private:
  void Take(std::string_view piece) override { text.append(piece); }
};

// Checks on the way that the report shows bytes from the file only as text.
class MarkupCheckedSink final : public CappedSink {
 public:
  using CappedSink::CappedSink;

  // True if every '<' and '&' of what the sink took begins the report's own
  // markup.
  bool MarkupSafe() const { return markup_.Safe(); }

 private:
  void Take(std::string_view piece) override { markup_.Take(piece); }

  MarkupCheck markup_;
};

}  // namespace quorbel::fuzz
