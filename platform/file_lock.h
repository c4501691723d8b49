// An advisory lock between the writers of one set of files, held on a lock file beside them.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/unique_fd.h"

namespace platform {

// Held by one writer at a time, whatever process or thread: flock() on the lock file `path`,
// which holds the holder's process id while it is held and is removed when it is let go. A
// lock file left by a killed holder holds no lock: the next writer takes it over.
class FileLock {
 public:
  // Called with the holder's process id (0 when it cannot be told) when another holds the
  // lock: true waits until it is let go, false gives up.
  using WhenBusy = std::function<bool(long holderPid)>;

  // Takes the lock. Throws IoError when the lock file cannot be made, or when `whenBusy` gives up:
  // then with code kLockBusy and a message naming the holder.
  FileLock(const std::string &path, const WhenBusy &whenBusy);
  FileLock(FileLock &&) noexcept = default;
  FileLock &operator=(FileLock &&) noexcept = default;
  ~FileLock() { release(); }

  // A line kept in the lock file while it is held, for whoever takes over the file of a holder
  // that was killed (what it was in the middle of). Throws IoError.
  void note(const std::string &line);
  // The line that a killed holder had noted, found when the lock was taken; empty when none.
  const std::string &leftNote() const noexcept { return m_leftNote; }

  // Lets go: the lock file (unless a note stands in it) is removed while still held, so that no one locks a file that is
  // about to go (a waiter that got the removed file sees it and tries again).
  void release() noexcept;

  // The code of the error that a busy lock gives.
  static constexpr int kLockBusy = 11;  // EAGAIN, kept by IoError under its own number

 private:
  std::string m_path;
  UniqueFd m_fd;
  std::string m_leftNote;
  bool m_noted = false;  // a note stands in the file
};

}  // namespace platform
