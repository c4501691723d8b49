// A stdio stream over a descriptor that keeps the reason of its first failed write: stdio's own
// error flag tells only that some write failed, and a report that never arrived must say why.
#pragma once

#include <cstdio>

namespace platform {

class CheckedOutput {
 public:
  // Takes over `fd` (closed by close() or the destructor).
  explicit CheckedOutput(int fd);
  ~CheckedOutput();
  CheckedOutput(const CheckedOutput &) = delete;
  CheckedOutput &operator=(const CheckedOutput &) = delete;

  std::FILE *file() const noexcept { return m_file; }

  // Writes what is still buffered and closes the stream and its descriptor. Returns 0 when every
  // byte reached the descriptor, else the errno of the first write that failed (or of the
  // close). A second call returns the same.
  int close() noexcept;

 private:
  static long write(void *self, const char *bytes, std::size_t size);

  int m_fd;
  int m_error = 0;
  std::FILE *m_file = nullptr;
  bool m_closed = false;
};

// Puts /dev/null, opened for reading only, on each of the descriptors 0, 1 and 2 that the
// process was started without: a file opened later then never takes the place of the standard
// output (a report written into a catalog), and a write to a closed standard output still fails
// (EBADF) as it would have.
void occupyClosedStandardDescriptors() noexcept;

}  // namespace platform
