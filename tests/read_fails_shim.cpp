// Preloaded into the tool (LD_PRELOAD): the read of a file whose name ends
// in kFailingName at the offset that QUORBEL_FAILING_READ gives fails with an
// error, and every read of it after, as a disk with a bad sector fails; a
// file of that name with ".failed" after it tells the test that the shim was
// there to fail it.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "shim_files.h"

constexpr char kFailingName[] = "fails-on-read.m3";

extern "C" std::size_t fread(void* destination, std::size_t size, std::size_t count,
                             std::FILE* file) {
  using Read = std::size_t (*)(void*, std::size_t, std::size_t, std::FILE*);
  static const auto real = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "fread"));
  const char* from = std::getenv("QUORBEL_FAILING_READ");
  const std::string path = quorbel::shim::PathOf(file);
  if (from != nullptr && quorbel::shim::EndsIn(path, kFailingName) &&
      ftello(file) == std::atoll(from)) {
    // The stream's buffer dropped, and its descriptor then open for writing
    // only: the system fails the read, and the stream takes the error.
    std::fflush(file);
    const int writeOnly = open("/dev/null", O_WRONLY);
    dup2(writeOnly, fileno(file));
    close(writeOnly);
    if (std::FILE* marker = std::fopen((path + ".failed").c_str(), "w")) std::fclose(marker);
  }
  return real(destination, size, count, file);
}
