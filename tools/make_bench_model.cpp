// Writes a generated benchmark model: make_bench_model KIND MIB SEED FileM3.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "benchmodel/bench_model.h"

int main(int argc, char** argv) {
  // A wrong argument count leaves the kind empty and the size 0, so the one check below covers it.
  const auto kind = argc == 5 ? quorbel::benchmodel::ModelKindNamed(argv[1]) : std::nullopt;
  const unsigned long mebibytes = argc == 5 ? std::strtoul(argv[2], nullptr, 10) : 0;
  // Text with no leading number parses as 0 and is refused too.
  if (!kind || mebibytes == 0 || mebibytes > 3072) {
    std::fputs("Usage: make_bench_model mixed|floats|integers|vec3 MIB SEED FileM3\n", stderr);
    return 1;
  }
  std::FILE* file = std::fopen(argv[4], "wb");
  if (file == nullptr) {
    std::perror(argv[4]);
    return 1;
  }
  bool written = true;
  // The shift turns MiB into bytes: 2 becomes 2097152.
  quorbel::benchmodel::GenerateModel(
      *kind, std::uint64_t(mebibytes) << 20, std::strtoull(argv[3], nullptr, 10),
      [&](std::span<const std::uint8_t> piece) {
        // After one failed write, later pieces skip fwrite.
        written = written && std::fwrite(piece.data(), 1, piece.size(), file) == piece.size();
      });
  if (std::fclose(file) != 0 || !written) {
    std::perror(argv[4]);
    return 1;
  }
  return 0;
}
