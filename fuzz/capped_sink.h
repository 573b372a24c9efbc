// A sink that discards the report and refuses every write past a cap.
#pragma once

#include <cstddef>

#include "report/output.h"

namespace quorbel::fuzz {

class CappedSink final : public Sink {
 public:
  explicit CappedSink(std::size_t cap) : cap_(cap) {}

  bool Write(const char*, std::size_t size) override {
    if (size > cap_ - taken_) return false;
    taken_ += size;
    return true;
  }

 private:
  std::size_t cap_;
  std::size_t taken_ = 0;
};

}  // namespace quorbel::fuzz
