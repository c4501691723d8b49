/*
 * Wraps descriptor calls: interrupted reads and writes are retried, other failures become IoError.
 */
#include "platform/fd_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/io_error.h"

namespace platform {

std::size_t readSome(int fd, char *into, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd, into, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throwErrno();
  }
}

void writeAll(int fd, const char *bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t done = ::write(fd, bytes, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      throwErrno();
    }
    // After 4 of 10 bytes, the next round starts at the fifth with 6 left.
    bytes += done;
    size -= static_cast<std::size_t>(done);
  }
}

UniqueFd openForReading(const std::string &path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid()) throw IoError::fromOpen(path, errno);
  struct stat st;
  // Checks the opened descriptor, not the name, so the answer holds for the file that will be
  // read.
  if (::fstat(fd.get(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) return fd;
  throw IoError(kAccessDenied);
}

}  // namespace platform
