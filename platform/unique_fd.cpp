#include "platform/unique_fd.h"

#include <unistd.h>

#include <cerrno>

#include "platform/io_error.h"

namespace platform {

void UniqueFd::reset(int fd) noexcept {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = fd;
}

void UniqueFd::close() {
  const int fd = release();
  // On Linux the descriptor is gone even when close reports EINTR: never close it twice.
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) throwErrno();
}

}  // namespace platform
