// Preloaded into the tool (LD_PRELOAD): the close of a file whose name ends
// in kFailingName closes it, then fails with EIO, as a network file system
// does when a write it had taken fails at the last; a file of that name with
// ".failed" after it tells the test that the shim was there to fail it.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>

namespace {

constexpr char kFailingName[] = "fails-on-close.html";

// The path of an open file, or "" if the system does not say.
std::string PathOf(std::FILE* file) {
  const std::string link = "/proc/self/fd/" + std::to_string(fileno(file));
  char path[PATH_MAX];
  const ssize_t size = readlink(link.c_str(), path, sizeof path);
  return size > 0 ? std::string(path, std::size_t(size)) : "";
}

bool EndsInFailingName(const std::string& path) {
  const std::string name = kFailingName;
  return path.size() >= name.size() &&
         path.compare(path.size() - name.size(), name.size(), name) == 0;
}

}  // namespace

extern "C" int fclose(std::FILE* file) {
  using Close = int (*)(std::FILE*);
  static const auto real = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "fclose"));
  const std::string path = PathOf(file);
  const int result = real(file);
  if (result != 0 || !EndsInFailingName(path)) return result;
  if (std::FILE* marker = std::fopen((path + ".failed").c_str(), "w")) real(marker);
  errno = EIO;
  return EOF;
}
