// A sink that keeps the report in memory, for exact comparisons.
#pragma once

#include <cstddef>
#include <string>

#include "report/sink.h"

namespace quorbel::testing {

class StringSink final : public Sink {
 public:
  bool Write(const char* data, std::size_t size) override {
    text.append(data, size);
    return true;
  }
  std::string text;
};

}  // namespace quorbel::testing
