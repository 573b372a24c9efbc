// What the libraries preloaded into the tool share: which file a call is for.
#pragma once

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <string_view>

namespace quorbel::shim {

// The path of an open file, or "" if the system does not say.
inline std::string PathOf(std::FILE* file) {
  const std::string link = "/proc/self/fd/" + std::to_string(fileno(file));
  char path[PATH_MAX];
  const ssize_t size = readlink(link.c_str(), path, sizeof path);
  return size > 0 ? std::string(path, std::size_t(size)) : "";
}

inline bool EndsIn(const std::string& path, std::string_view name) {
  return path.size() >= name.size() &&
         path.compare(path.size() - name.size(), name.size(), name) == 0;
}

}  // namespace quorbel::shim
