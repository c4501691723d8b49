#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "platform/io_error.h"

namespace platform {

namespace {

// The lock file holds the holder's process id on its first line and what it noted on the second.
constexpr std::size_t kMaxLockText = 8192;

std::string lockText(int fd) {
  std::string text(kMaxLockText, '\0');
  const ssize_t got = ::pread(fd, text.data(), text.size(), 0);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

long holderOf(int fd) {
  const std::string text = lockText(fd);
  long pid = 0;
  std::from_chars(text.data(), text.data() + text.size(), pid);
  return pid;
}

std::string noteOf(const std::string &text) {
  const std::size_t start = text.find('\n');
  if (start == std::string::npos) return {};
  const std::size_t end = text.find('\n', start + 1);
  return end == std::string::npos ? std::string() : text.substr(start + 1, end - start - 1);
}

void lockWaiting(int fd) {
  while (::flock(fd, LOCK_EX) != 0)
    if (errno != EINTR) throwErrno();
}

// Whether `fd` is still the file under `path`: a holder removes it as it lets go.
bool stillNamed(int fd, const std::string &path) {
  struct stat held, named;
  return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

void writeLockText(int fd, const std::string &note) {
  const std::string text = std::to_string(::getpid()) + "\n" + (note.empty() ? "" : note + "\n");
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
    throwErrno();
  if (!note.empty() && ::fdatasync(fd) != 0) throwErrno();
}

}  // namespace

FileLock::FileLock(const std::string &path, const WhenBusy &whenBusy) : m_path(path) {
  for (;;) {
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd.valid()) throw IoError::fromOpen(path, errno);
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK) throwErrno();
      const long holder = holderOf(fd.get());
      if (!whenBusy(holder))
        throw IoError::withMessage(kLockBusy, holder > 0 ? "Katalog právě zapisuje jiný proces (PID " +
                                                               std::to_string(holder) + ")"
                                                         : "Katalog právě zapisuje jiný proces");
      lockWaiting(fd.get());
    }
    if (!stillNamed(fd.get(), path)) continue;
    // A killed holder's note stays until the one who took over says it is done with it.
    m_leftNote = noteOf(lockText(fd.get()));
    m_noted = !m_leftNote.empty();
    try {
      writeLockText(fd.get(), m_leftNote);
    } catch (const IoError &) {
      // The process id is only for a waiter's message (a full disk may refuse it); a note that
      // could not be kept again is still in the file.
    }
    m_fd = std::move(fd);
    return;
  }
}

void FileLock::note(const std::string &line) {
  writeLockText(m_fd.get(), line);
  m_noted = !line.empty();
}

void FileLock::release() noexcept {
  if (!m_fd.valid()) return;
  // A note left standing is for the next holder: the file stays with it.
  if (!m_noted) (void)::unlink(m_path.c_str());
  m_fd.reset();
}

}  // namespace platform
