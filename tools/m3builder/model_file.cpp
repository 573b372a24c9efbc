/*
 * Saves a built model's bytes in one binary write.
 */
#include "m3builder/model_file.h"

#include <cstdio>

namespace quorbel::builder {

bool WriteModelFile(const char* path, const Bytes& model) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    std::perror(path);
    return false;
  }
  const bool written = std::fwrite(model.data(), 1, model.size(), file) == model.size();
  // Closing comes first, so a short write still closes the file.
  if (std::fclose(file) != 0 || !written) {
    std::perror(path);
    return false;
  }
  return true;
}

}  // namespace quorbel::builder
