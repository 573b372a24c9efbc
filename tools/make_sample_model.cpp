// Writes the bundled sample model to the path given.
#include <cstdio>

#include "m3builder/sample_model.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("Usage: make_sample_model FileM3\n", stderr);
    return 1;
  }
  const quorbel::builder::Bytes model = quorbel::builder::MakeSampleModel();
  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(model.data(), 1, model.size(), file) == model.size();
  if (std::fclose(file) != 0 || !written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
