// Where the report's text goes.
#pragma once

#include <cstddef>
#include <cstdio>

namespace quorbel {

class Sink {
 public:
  virtual ~Sink() = default;
  // Takes all `size` bytes or returns false.
  virtual bool Write(const char* data, std::size_t size) = 0;
};

// An open file. The caller owns the file.
class FileSink final : public Sink {
 public:
  explicit FileSink(std::FILE* file) : file_(file) {}
  bool Write(const char* data, std::size_t size) override {
    return std::fwrite(data, 1, size, file_) == size;
  }

 private:
  std::FILE* file_;
};

}  // namespace quorbel
