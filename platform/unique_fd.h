// An owning file descriptor: closed exactly once, by whoever holds it last.
#pragma once

#include <utility>

namespace platform {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) noexcept : m_fd(fd) {}
  ~UniqueFd() { reset(); }
  UniqueFd(UniqueFd &&other) noexcept : m_fd(other.release()) {}
  UniqueFd &operator=(UniqueFd &&other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueFd(const UniqueFd &) = delete;
  UniqueFd &operator=(const UniqueFd &) = delete;

  bool valid() const noexcept { return m_fd >= 0; }
  int get() const noexcept { return m_fd; }
  // Gives the descriptor up without closing it.
  int release() noexcept { return std::exchange(m_fd, -1); }
  // Closes the held descriptor (errors ignored) and takes `fd`.
  void reset(int fd = -1) noexcept;
  // Closes the held descriptor and reports the close's own failure (a late write error of
  // some file systems): throws IoError. Nothing is held afterwards either way.
  void close();

 private:
  int m_fd = -1;
};

}  // namespace platform
