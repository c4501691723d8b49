/*
 * Gives stdio a stream whose flushes land in a callback that writes to the descriptor and records
 * the first errno, which close() later returns. A separate helper fills missing standard
 * descriptors, and helps only if it runs before other files are opened.
 */
#include "platform/checked_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

CheckedOutput::CheckedOutput(int fd) : m_fd(fd) {
  // With no close callback, fclose leaves the descriptor open, so close() closes it itself.
  const cookie_io_functions_t functions = {nullptr, &CheckedOutput::write, nullptr, nullptr};
  m_file = ::fopencookie(this, "w", functions);
  if (m_file == nullptr) m_error = errno;
}

CheckedOutput::~CheckedOutput() { close(); }

long CheckedOutput::write(void *self, const char *bytes, std::size_t size) {
  auto *output = static_cast<CheckedOutput *>(self);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t wrote = ::write(output->m_fd, bytes + done, size - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      if (output->m_error == 0) output->m_error = wrote < 0 ? errno : EIO;
      // stdio takes a short count for a failure and sets the stream's error flag.
      return done > 0 ? long(done) : -1;
    }
    done += std::size_t(wrote);
  }
  return long(done);
}

int CheckedOutput::close() noexcept {
  if (m_closed) return m_error;
  m_closed = true;
  // fclose flushes through write(), so it must run while m_fd is still open.
  if (m_file != nullptr && std::fclose(m_file) != 0 && m_error == 0) m_error = errno != 0 ? errno : EIO;
  m_file = nullptr;
  // A late write error of some file systems comes only with the close.
  if (::close(m_fd) != 0 && m_error == 0 && errno != EINTR && errno != EBADF) m_error = errno;
  return m_error;
}

void occupyClosedStandardDescriptors() noexcept {
  // Counting upwards matters: open takes the lowest free number, which is then normally fd itself.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", O_RDONLY);
    if (opened < 0) return;
    if (opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

}  // namespace platform
