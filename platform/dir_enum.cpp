#include "platform/dir_enum.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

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

// The mode an entry gets when the directory lists it but its lstat fails for a reason other
// than vanishing (a directory that may be read but not searched): the type from d_type alone.
unsigned modeFromDirentType(unsigned char type) {
  switch (type) {
    case DT_DIR: return S_IFDIR | S_IWUSR;
    case DT_CHR: return S_IFCHR | S_IWUSR;
    case DT_BLK: return S_IFBLK | S_IWUSR;
    case DT_FIFO: return S_IFIFO | S_IWUSR;
    case DT_SOCK: return S_IFSOCK | S_IWUSR;
    case DT_LNK: return S_IFLNK | S_IWUSR;
    default: return S_IFREG | S_IWUSR;
  }
}

// Adds one entry from its lstat; false when it vanished since the directory was read.
bool appendEntry(int dirFd, const char *name, unsigned char type, std::uint64_t dirDev, std::uint64_t ino,
                 bool readOnlyFs, std::vector<DirEntry> &entries) {
  struct stat st;
  DirEntry entry;
  entry.name = name;
  if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
    entry.attr = attributesOf(entry.name, st.st_mode, readOnlyFs);
    // The size line holds the low 32 bits only; a directory reports 0, as on the original platform.
    entry.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint32_t>(static_cast<std::uint64_t>(st.st_size));
    entry.mtime = st.st_mtime;
    entry.dev = st.st_dev;
    entry.ino = st.st_ino;
  } else {
    if (errno == ENOENT) return false;
    // Listed but not examinable: still an entry of the directory, with what the listing told.
    entry.attr = attributesOf(entry.name, modeFromDirentType(type), readOnlyFs);
    entry.dev = dirDev;
    entry.ino = ino;
  }
  entries.push_back(std::move(entry));
  return true;
}

}  // namespace

DirHandle::~DirHandle() { close(); }

DirHandle::DirHandle(DirHandle &&other) noexcept { *this = std::move(other); }

DirHandle &DirHandle::operator=(DirHandle &&other) noexcept {
  if (this != &other) {
    close();
    m_fd = other.m_fd;
    m_statted = other.m_statted;
    m_dev = other.m_dev;
    m_ino = other.m_ino;
    other.m_fd = -1;
    other.m_statted = false;
  }
  return *this;
}

DirHandle DirHandle::open(const std::string &path) {
  DirHandle handle;
  handle.m_fd = ::open(path.c_str(), kDirOpenFlags);
  return handle;
}

DirHandle DirHandle::openChild(const DirHandle &parent, const std::string &name) {
  DirHandle handle;
  if (parent.valid()) handle.m_fd = ::openat(parent.m_fd, name.c_str(), kDirOpenFlags);
  return handle;
}

bool DirHandle::readOnlyFileSystem() const {
  struct statvfs vfs;
  return m_fd >= 0 && ::fstatvfs(m_fd, &vfs) == 0 && (vfs.f_flag & ST_RDONLY) != 0;
}

void DirHandle::statOnce() const {
  if (m_statted) return;
  struct stat st {};
  if (m_fd >= 0 && ::fstat(m_fd, &st) != 0) st = {};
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
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_statted = false;
}

bool readEntries(const DirHandle &dir, bool readOnlyFs, std::vector<DirEntry> &entries) {
  entries.clear();
  // From the first entry, also when the handle has been read before.
  if (!dir.valid() || ::lseek(dir.fd(), 0, SEEK_SET) < 0) return false;
  const std::uint64_t dirDev = dir.dev();
  // getdents64 on the handle itself: no second descriptor (fdopendir would take this one over).
  static thread_local std::unique_ptr<char[]> buffer(new char[kDirBufferSize]);
  bool readSome = false;
  for (;;) {
    const ssize_t got = ::getdents64(dir.fd(), buffer.get(), kDirBufferSize);
    // A failure on the first read means the directory cannot be read; a later one ends the
    // listing with the entries read so far, as an enumeration that fails while continuing.
    if (got < 0) return readSome;
    if (got == 0) return true;
    readSome = true;
    for (ssize_t pos = 0; pos < got;) {
      const auto *d = reinterpret_cast<const dirent64 *>(buffer.get() + pos);
      pos += d->d_reclen;
      if (isDotOrDotDot(d->d_name)) continue;
      appendEntry(dir.fd(), d->d_name, d->d_type, dirDev, d->d_ino, readOnlyFs, entries);
    }
  }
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
        if (::fstatat(dir.fd(), d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) directory = S_ISDIR(st.st_mode);
        else if (errno == ENOENT) continue;  // vanished since the directory was read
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

}  // namespace platform
