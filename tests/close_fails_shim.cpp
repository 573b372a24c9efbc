// Preloaded into the tool (LD_PRELOAD): the close of a file whose name ends
// in kFailingName closes it, then fails with EIO, as a network file system
// does when a write it had taken fails at the last; a file of that name with
// ".failed" after it tells the test that the shim was there to fail it.
#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "shim_files.h"

constexpr char kFailingName[] = "fails-on-close.html";

extern "C" int fclose(std::FILE* file) {
  using Close = int (*)(std::FILE*);
  static const auto real = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "fclose"));
  const std::string path = quorbel::shim::PathOf(file);
  const int result = real(file);
  if (result != 0 || !quorbel::shim::EndsIn(path, kFailingName)) return result;
  if (std::FILE* marker = std::fopen((path + ".failed").c_str(), "w")) real(marker);
  errno = EIO;
  return EOF;
}
