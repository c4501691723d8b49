#include "platform/dir_enum.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "platform/io_error.h"

namespace platform {

namespace {

// Directories are opened for reading only; O_NOFOLLOW keeps a symbolic link from being taken
// for the directory it points to, and O_DIRECTORY refuses anything else (a fifo is never opened).
constexpr int kDirOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// One getdents64 call fills this much; large enough that most directories take one call.
constexpr std::size_t kDirBufferSize = 64 * 1024;

bool isDotOrDotDot(const char *name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

enum class Examined { kAdded, kLeftOut, kNotExaminable };

// Adds one entry from its lstat. An entry that vanished since the directory was read is left
// out; so is one whose lstat fails on its own (a damaged medium). When the directory may be
// read but not searched, no entry of it can be examined at all.
Examined appendEntry(int dirFd, const char *name, bool readOnlyFs, std::vector<DirEntry> &entries) {
  struct stat st;
  if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
    throwIfOutOfResources(errno);
    return errno == EACCES || errno == EPERM ? Examined::kNotExaminable : Examined::kLeftOut;
  }
  DirEntry &entry = entries.emplace_back();
  entry.name = name;
  entry.attr = attributesOf(entry.name, st.st_mode, readOnlyFs);
  // The size line holds the low 32 bits only; a directory reports 0, as on Windows.
  entry.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint32_t>(static_cast<std::uint64_t>(st.st_size));
  entry.fullSize = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
  entry.mtime = st.st_mtime;
  entry.dev = st.st_dev;
  entry.ino = st.st_ino;
  return Examined::kAdded;
}

}  // namespace

DirHandle DirHandle::openPath(const std::string &path) {
  DirHandle handle;
  handle.m_fd.reset(::open(path.c_str(), kDirOpenFlags));
  if (!handle.valid()) throwIfOutOfResources(errno);
  return handle;
}

DirHandle DirHandle::openChild(const DirHandle &parent, const std::string &name) {
  DirHandle handle;
  if (!parent.valid()) return handle;
  handle.m_fd.reset(::openat(parent.fd(), name.c_str(), kDirOpenFlags));
  if (!handle.valid()) throwIfOutOfResources(errno);
  return handle;
}

bool DirHandle::readOnlyFileSystem() const {
  struct statvfs vfs;
  return valid() && ::fstatvfs(fd(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY) != 0;
}

void DirHandle::statOnce() const {
  if (m_statted) return;
  struct stat st {};
  if (valid() && ::fstat(fd(), &st) != 0) st = {};
  m_dev = st.st_dev;
  m_ino = st.st_ino;
  m_statted = true;
}

std::uint64_t DirHandle::dev() const {
  statOnce();
  return m_dev;
}

std::uint64_t DirHandle::ino() const {
  statOnce();
  return m_ino;
}

void DirHandle::close() noexcept {
  m_fd.reset();
  m_statted = false;
}

bool readEntries(const DirHandle &dir, bool readOnlyFs, std::vector<DirEntry> &entries) {
  entries.clear();
  // From the first entry, also when the handle has been read before.
  if (!dir.valid() || ::lseek(dir.fd(), 0, SEEK_SET) < 0) return false;
  // getdents64 on the handle itself: no second descriptor (fdopendir would take this one over).
  static thread_local std::unique_ptr<char[]> buffer(new char[kDirBufferSize]);
  bool readSome = false;
  for (;;) {
    const ssize_t got = ::getdents64(dir.fd(), buffer.get(), kDirBufferSize);
    // A failure on the first read means the directory cannot be read; a later one ends the
    // listing with the entries read so far, as an enumeration that fails while continuing.
    if (got < 0) throwIfOutOfResources(errno);
    if (got < 0) return readSome;
    if (got == 0) return true;
    readSome = true;
    for (ssize_t pos = 0; pos < got;) {
      const auto *d = reinterpret_cast<const dirent64 *>(buffer.get() + pos);
      pos += d->d_reclen;
      if (isDotOrDotDot(d->d_name)) continue;
      if (appendEntry(dir.fd(), d->d_name, readOnlyFs, entries) != Examined::kNotExaminable) continue;
      // Names alone would have to be written with a made-up size and date.
      entries.clear();
      return false;
    }
  }
}

void takeOwnFileSystemAttributes(const DirHandle &parent, DirEntry &entry) {
  // O_PATH opens the mount point without reading it, so neither permission nor an automount
  // stands in the way of its status.
  const UniqueFd fd(
      parent.valid() ? ::openat(parent.fd(), entry.name.c_str(), O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC) : -1);
  if (!fd.valid()) return throwIfOutOfResources(errno);
  struct stat st;
  struct statvfs vfs;
  if (::fstat(fd.get(), &st) != 0 || ::fstatvfs(fd.get(), &vfs) != 0) return;
  entry.attr = attributesOf(entry.name, st.st_mode, (vfs.f_flag & ST_RDONLY) != 0);
}

bool readFileNames(const DirHandle &dir, bool (*wanted)(std::string_view name), std::vector<std::string> &names) {
  names.clear();
  if (!dir.valid() || ::lseek(dir.fd(), 0, SEEK_SET) < 0) return false;
  static thread_local std::unique_ptr<char[]> buffer(new char[kDirBufferSize]);
  for (bool first = true;; first = false) {
    const ssize_t got = ::getdents64(dir.fd(), buffer.get(), kDirBufferSize);
    if (got <= 0) return got == 0 || !first;
    for (ssize_t pos = 0; pos < got;) {
      const auto *d = reinterpret_cast<const dirent64 *>(buffer.get() + pos);
      pos += d->d_reclen;
      if (!wanted(d->d_name)) continue;
      bool directory = d->d_type == DT_DIR;
      if (d->d_type == DT_UNKNOWN) {
        struct stat st;
        if (::fstatat(dir.fd(), d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
          directory = S_ISDIR(st.st_mode);
        else if (errno == ENOENT)
          continue;  // vanished since the directory was read
      }
      if (!directory) names.emplace_back(d->d_name);
    }
  }
}

std::uint32_t attributesOf(const std::string &name, unsigned mode, bool readOnlyFs) {
  std::uint32_t attr = 0;
  const bool directory = S_ISDIR(mode);
  if (directory) attr |= kAttrDirectory;
  if ((mode & S_IWUSR) == 0 || readOnlyFs) attr |= kAttrReadOnly;
  // A mounted CD (a read-only file system) reads as blank r---, with no archive bit.
  if (!directory && !readOnlyFs) attr |= kAttrArchive;
  if (!name.empty() && name[0] == '.') attr |= kAttrHidden;
  if (S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode)) attr |= kAttrSystem;
  return attr;
}

std::uint32_t recordedAttributes(const std::string &name, bool directory, std::optional<unsigned> mode) {
  unsigned m = mode.value_or(directory ? S_IFDIR | 0755 : S_IFREG | 0644);
  if (directory != S_ISDIR(m)) m = (m & ~static_cast<unsigned>(S_IFMT)) | (directory ? S_IFDIR : S_IFREG);
  return attributesOf(name, m, false);
}

bool modeIsDirectory(unsigned mode) { return S_ISDIR(mode); }

}  // namespace platform
