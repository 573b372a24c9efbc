// Writes the bundled sample model to the path given.
#include <cstdio>

#include "m3builder/model_file.h"
#include "m3builder/sample_model.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("Usage: make_sample_model FileM3\n", stderr);
    return 1;
  }
  return quorbel::builder::WriteModelFile(argv[1], quorbel::builder::MakeSampleModel()) ? 0 : 1;
}
