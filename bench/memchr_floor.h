// The floor of every benchmark that reads a catalog: the same file read in blocks of the
// readers' size, its lines counted with memchr.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace bench {

inline std::size_t countLines(const std::string &path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  static std::vector<char> block(256 * 1024);
  std::size_t lines = 0;
  ssize_t got;
  while ((got = read(fd, block.data(), block.size())) > 0) {
    const char *p = block.data();
    const char *end = p + got;
    while (const void *lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
      ++lines;
      p = static_cast<const char *>(lf) + 1;
    }
  }
  close(fd);
  return lines;
}

}  // namespace bench
