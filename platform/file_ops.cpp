#include "platform/file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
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

constexpr std::string_view kSuffixDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kSuffixLength = 12;

std::string randomSuffix() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::string suffix(kSuffixLength, '0');
  for (char &c : suffix) c = kSuffixDigits[generator() % kSuffixDigits.size()];
  return suffix;
}

// The start of every temporary name of the file `baseName`: ".NAME.".
std::string temporaryStem(const std::string &baseName) { return "." + baseName.substr(0, kNameStemLength) + "."; }

// A name that the temporaries of `baseName` have: its stem and a random suffix, nothing else.
bool isTemporaryOf(std::string_view name, const std::string &stem) {
  if (name.size() != stem.size() + kSuffixLength || !name.starts_with(stem)) return false;
  return name.substr(stem.size()).find_first_not_of(kSuffixDigits) == std::string_view::npos;
}

// Creates a new file of a fresh temporary name of `baseName` in the directory `directoryFd` by
// `create` (given the name; false when it exists already). Returns the name.
template <typename Create>
std::string createTemporary(const std::string &baseName, const Create &create) {
  const std::string stem = temporaryStem(baseName);
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    std::string name = stem + randomSuffix();
    if (create(name)) return name;
  }
  throw IoError::fromErrno(EEXIST);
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

bool isReadOnlyFile(const std::string &path) noexcept {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

bool isSpecialFile(const std::string &path) noexcept {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

bool liesInWorkingDirectory(const std::string &path) noexcept {
  struct stat directory, working;
  return ::stat(directoryOf(path).c_str(), &directory) == 0 && ::stat(".", &working) == 0 &&
         directory.st_dev == working.st_dev && directory.st_ino == working.st_ino;
}

bool removeFile(const std::string &path) noexcept { return ::unlink(path.c_str()) == 0; }

bool sameFile(const std::string &a, const std::string &b) {
  struct stat sa, sb;
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) return true;
  if (!S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode) || sa.st_size != sb.st_size) return false;
  const UniqueFd fa(::open(a.c_str(), O_RDONLY | O_CLOEXEC)), fb(::open(b.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fa.valid() || !fb.valid()) throwErrno();
  char blockA[64 * 1024], blockB[sizeof blockA];
  for (;;) {
    const ssize_t gotA = ::read(fa.get(), blockA, sizeof blockA);
    if (gotA < 0) throwErrno();
    if (gotA == 0) return true;
    for (ssize_t done = 0; done < gotA;) {
      const ssize_t gotB = ::read(fb.get(), blockB + done, static_cast<std::size_t>(gotA - done));
      if (gotB < 0) throwErrno();
      if (gotB == 0) return false;
      done += gotB;
    }
    if (std::memcmp(blockA, blockB, static_cast<std::size_t>(gotA)) != 0) return false;
  }
}

void syncFile(const std::string &path) {
  const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) throw IoError::fromOpen(path, errno);
  if (::fsync(file.get()) != 0) throwErrno();
}

void removeLeftoverTemporaries(const std::string &path) noexcept {
  const std::string baseName = baseNameOf(path);
  // A cut stem is shared with other names, whose temporaries may be in use.
  if (baseName.size() > kNameStemLength) return;
  const std::string stem = temporaryStem(baseName);
  DIR *dir = ::opendir(directoryOf(path).c_str());
  if (dir == nullptr) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent *entry = ::readdir(dir)) {
    struct stat st;
    if (isTemporaryOf(entry->d_name, stem) && ::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode))
      (void)::unlinkat(dirFd, entry->d_name, 0);
  }
  ::closedir(dir);
}

namespace {

std::atomic<RenameAt2> g_renameAt2{nullptr};

int renameAt2(int fromDir, const char *from, int toDir, const char *to, unsigned flags) {
  const RenameAt2 replaced = g_renameAt2.load();
  return replaced ? replaced(fromDir, from, toDir, to, flags) : ::renameat2(fromDir, from, toDir, to, flags);
}

}  // namespace

void setRenameAt2(RenameAt2 call) noexcept { g_renameAt2.store(call); }

void renameNoReplace(const std::string &from, const std::string &to) {
  if (renameAt2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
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

namespace {

// Copies the bytes of `in` into `out` and to the disk.
void copyBytes(int inFd, int outFd) {
  char block[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(inFd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throwErrno();
    if (got == 0) break;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(outFd, block + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) throwErrno();
      done += put;
    }
  }
  if (::fsync(outFd) != 0) throwErrno();
}

// A copy of `from` under the free name `to`, whole or not at all: written under a temporary
// name first, so that a kill never leaves a part of it under `to`.
void copyBytes(const std::string &from, const std::string &to) {
  const UniqueFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.valid()) throw IoError::fromOpen(from, errno);
  UniqueFd out;
  const std::string directory = directoryOf(to);
  const std::string temporary = directory + "/" + createTemporary(baseNameOf(to), [&](const std::string &name) {
    out.reset(::open((directory + "/" + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!out.valid() && errno != EEXIST) throw IoError::fromOpen(to, errno);
    return out.valid();
  });
  try {
    copyBytes(in.get(), out.get());
    out.close();
    renameNoReplace(temporary, to);
  } catch (...) {
    out.reset();
    (void)::unlink(temporary.c_str());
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

  m_temporaryName = createTemporary(baseNameOf(m_target), [&](const std::string &name) {
    m_file.reset(
        ::openat(m_directoryFd.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!m_file.valid() && errno != EEXIST) throw IoError::fromOpen(m_target, errno);
    return m_file.valid();
  });
  m_removedBySignal = std::make_unique<TemporaryName>(temporaryPath());
  // The replacement keeps the old file's permissions (best effort: another user's file may be
  // replaced in a directory we may write, but not given its mode by us).
  if (exists) (void)::fchmod(m_file.get(), st.st_mode & 07777);
}

FileReplacement::FileReplacement(const std::string &target, const std::string &contentsOf)
    : FileReplacement(target, kReplaceAny) {
  // The same file under the temporary name where the file system takes hard links, else a copy.
  const std::string temporary = temporaryPath();
  if (::unlinkat(m_directoryFd.get(), m_temporaryName.c_str(), 0) == 0 &&
      ::linkat(AT_FDCWD, contentsOf.c_str(), m_directoryFd.get(), m_temporaryName.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    m_file.reset(::openat(m_directoryFd.get(), m_temporaryName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (m_file.valid()) return;
    throw IoError::fromOpen(temporary, errno);
  }
  if (errno != EPERM && errno != EXDEV && errno != EOPNOTSUPP && errno != EMLINK && errno != ENOENT) throwErrno();
  m_file.reset(::openat(m_directoryFd.get(), m_temporaryName.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (!m_file.valid()) throw IoError::fromOpen(temporary, errno);
  const UniqueFd in(::open(contentsOf.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.valid()) throw IoError::fromOpen(contentsOf, errno);
  copyBytes(in.get(), m_file.get());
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
  m_removedBySignal.reset();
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
  m_removedBySignal.reset();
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
