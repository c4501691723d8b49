#include "platform/file_ops.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>

#include "platform/io_error.h"
#include "platform/text_file.h"

namespace platform {

std::uint64_t fileSizeOrZero(const std::string &path) noexcept {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

namespace {

// As many links as the kernel itself follows in one path before it gives up with ELOOP.
constexpr int kMaxLinkHops = 40;
// Attempts at a temporary name before giving up: each is a fresh random name, so a clash
// means someone is creating names in the directory as fast as we are.
constexpr int kMaxNameAttempts = 100;
// The part of the target's name that a temporary name repeats, so that a file left behind by
// a crash still says whose it was, within the file system's limit on one name.
constexpr std::size_t kNameStemLength = NAME_MAX - 32;

std::string directoryOf(const std::string &path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string &path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string readLink(const std::string &path) {
  std::string text(PATH_MAX, '\0');
  for (;;) {
    const ssize_t got = ::readlink(path.c_str(), text.data(), text.size());
    if (got < 0) throwErrno();
    if (static_cast<std::size_t>(got) < text.size()) return text.substr(0, static_cast<std::size_t>(got));
    text.resize(text.size() * 2);
  }
}

// The file that writing to `path` would reach: symbolic links followed, link by link, to the
// first name that is not a link (which need not exist yet). `st` gets that file's status,
// or st_mode 0 when there is none.
std::string resolveLinks(std::string path, struct stat &st) {
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    if (::lstat(path.c_str(), &st) != 0) {
      st = {};
      return path;  // a new file; creating it reports what is wrong with its directory
    }
    if (!S_ISLNK(st.st_mode)) return path;
    const std::string link = readLink(path);
    path = link.starts_with('/') ? link : directoryOf(path) + "/" + link;
  }
  throw IoError::fromErrno(ELOOP);
}

std::string randomSuffix() {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::string suffix(12, '0');
  for (char &c : suffix) c = kDigits[generator() % (sizeof kDigits - 1)];
  return suffix;
}

// Whether an existing file may be written by the effective user, and is not read-only for
// everybody: root may write any file, but a file without write bits is one the user protected.
void checkWritable(const std::string &path, const struct stat &st) {
  if ((st.st_mode & 0222) == 0) throw IoError(kAccessDenied);
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT) return;
  if (errno == EACCES || errno == EPERM) throw IoError(kAccessDenied);
  throwErrno();
}

}  // namespace

bool nameIsTaken(const std::string &path) noexcept {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

void changeDirectory(const std::string &path) {
  if (::chdir(path.c_str()) != 0) throw IoError::fromOpen(path, errno);
}

std::string writeTargetOf(const std::string &path) {
  struct stat st;
  return resolveLinks(path, st);
}

bool liesInWorkingDirectory(const std::string &path) noexcept {
  struct stat directory, working;
  return ::stat(directoryOf(path).c_str(), &directory) == 0 && ::stat(".", &working) == 0 &&
         directory.st_dev == working.st_dev && directory.st_ino == working.st_ino;
}

bool removeFile(const std::string &path) noexcept { return ::unlink(path.c_str()) == 0; }

void renameNoReplace(const std::string &from, const std::string &to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno != EINVAL && errno != ENOSYS) throwErrno();
  // No RENAME_NOREPLACE here: a link fails on an existing name just as well.
  if (::link(from.c_str(), to.c_str()) != 0) throwErrno();
  if (::unlink(from.c_str()) != 0) {
    const int error = errno;
    (void)::unlink(to.c_str());
    throw IoError::fromErrno(error);
  }
}

void renameReplacing(const std::string &from, const std::string &to) {
  if (::rename(from.c_str(), to.c_str()) != 0) throwErrno();
}

void exchangeFiles(const std::string &a, const std::string &b) {
  if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return;
  if (errno != EINVAL && errno != ENOSYS) throwErrno();
  const std::string parked = directoryOf(a) + "/." + baseNameOf(a) + "." + randomSuffix();
  renameNoReplace(a, parked);
  try {
    renameReplacing(b, a);
  } catch (...) {
    renameReplacing(parked, a);
    throw;
  }
  renameReplacing(parked, b);
}

namespace {

void copyBytes(const std::string &from, const std::string &to) {
  const UniqueFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.valid()) throw IoError::fromOpen(from, errno);
  UniqueFd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!out.valid()) throw IoError::fromOpen(to, errno);
  try {
    char block[64 * 1024];
    for (;;) {
      const ssize_t got = ::read(in.get(), block, sizeof block);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throwErrno();
      if (got == 0) break;
      for (ssize_t done = 0; done < got;) {
        const ssize_t put = ::write(out.get(), block + done, static_cast<std::size_t>(got - done));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) throwErrno();
        done += put;
      }
    }
    if (::fsync(out.get()) != 0) throwErrno();
  } catch (...) {
    out.reset();
    (void)::unlink(to.c_str());
    throw;
  }
}

}  // namespace

void keepSecondName(const std::string &from, const std::string &to) {
  if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) return;
  if (errno != EPERM && errno != EXDEV && errno != EOPNOTSUPP && errno != EMLINK) throwErrno();
  copyBytes(from, to);
}

FileReplacement::FileReplacement(const std::string &target, Protection protection) {
  struct stat st;
  m_target = resolveLinks(target, st);
  const bool exists = st.st_mode != 0;
  if (exists && !S_ISREG(st.st_mode)) throw IoError(kAccessDenied);
  if (exists && protection == kRefuseUnwritable) checkWritable(m_target, st);
  m_directory = directoryOf(m_target);
  m_directoryFd.reset(::open(m_directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!m_directoryFd.valid()) throw IoError::fromOpen(m_target, errno);

  const std::string stem = "." + baseNameOf(m_target).substr(0, kNameStemLength) + ".";
  for (int attempt = 0; attempt < kMaxNameAttempts && !m_file.valid(); ++attempt) {
    m_temporaryName = stem + randomSuffix();
    m_file.reset(::openat(m_directoryFd.get(), m_temporaryName.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!m_file.valid() && errno != EEXIST) throw IoError::fromOpen(m_target, errno);
  }
  if (!m_file.valid()) throw IoError::fromErrno(EEXIST);
  // The replacement keeps the old file's permissions (best effort: another user's file may be
  // replaced in a directory we may write, but not given its mode by us).
  if (exists) (void)::fchmod(m_file.get(), st.st_mode & 07777);
}

FileReplacement::~FileReplacement() { abort(); }

void FileReplacement::commit() {
  try {
    if (::fsync(m_file.get()) != 0) throwErrno();
    m_file.close();
    if (::renameat(m_directoryFd.get(), m_temporaryName.c_str(), m_directoryFd.get(), baseNameOf(m_target).c_str()) !=
        0)
      throwErrno();
  } catch (...) {
    abort();
    throw;
  }
  m_done = true;
  // The rename itself reaches the disk with the directory; a failure here loses nothing that
  // is not already in place, so it is not reported.
  const UniqueFd directory(::openat(m_directoryFd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.valid()) (void)::fsync(directory.get());
}

void FileReplacement::abort() noexcept {
  if (m_done) return;
  m_done = true;
  m_file.reset();
  (void)::unlinkat(m_directoryFd.get(), m_temporaryName.c_str(), 0);
}

void replaceTextFile(const std::string &target, const std::function<void(TextWriter &)> &writeLines,
                     FileReplacement::Protection protection) {
  FileReplacement file(target, protection);
  TextWriter out(file);
  writeLines(out);
  out.close();
  file.commit();
}

}  // namespace platform
