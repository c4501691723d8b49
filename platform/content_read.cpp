#include "platform/content_read.h"

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <numeric>
#include <optional>

#include "platform/io_error.h"

namespace platform {

namespace {

// Opens without following a link and without waiting on a fifo; O_NOATIME where the user may,
// so that reading a whole disc does not write an access time into every inode.
int openQuietly(const std::string &path) {
  constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
  const int fd = ::open(path.c_str(), kFlags | O_NOATIME);
  if (fd >= 0 || errno != EPERM) return fd;
  return ::open(path.c_str(), kFlags);
}

enum class Placement { kKnown, kNone, kUnsupported };

// The physical offset of the first extent of an open plain file. kNone for a file without an
// extent (empty, or not a plain file); kUnsupported when the file system does not tell.
Placement firstExtent(int fd, std::uint64_t &physical) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return Placement::kNone;
  // The request and room for the one extent asked for, which the kernel writes after it.
  alignas(fiemap) unsigned char request[sizeof(fiemap) + sizeof(fiemap_extent)] = {};
  auto *map = reinterpret_cast<fiemap *>(request);
  map->fm_start = 0;
  map->fm_length = FIEMAP_MAX_OFFSET;
  map->fm_extent_count = 1;
  if (::ioctl(fd, FS_IOC_FIEMAP, map) != 0) {
    return errno == EOPNOTSUPP || errno == ENOTTY || errno == EINVAL ? Placement::kUnsupported : Placement::kNone;
  }
  if (map->fm_mapped_extents == 0) return Placement::kNone;
  physical = map->fm_extents[0].fe_physical;
  return Placement::kKnown;
}

// Each file's physical offset, or nullopt as soon as the file system proves it cannot tell.
std::optional<std::vector<std::uint64_t>> physicalOffsets(const std::vector<PlacedFile> &files) {
  std::vector<std::uint64_t> keys(files.size(), 0);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const UniqueFd fd(openQuietly(files[i].path));
    if (!fd.valid()) {
      throwIfOutOfResources(errno);
      continue;
    }
    if (firstExtent(fd.get(), keys[i]) == Placement::kUnsupported) return std::nullopt;
  }
  return keys;
}

struct Fault {
  std::uint64_t offset;
  int error;
};

std::mutex g_faultsLock;
std::map<std::string, Fault> g_faults;
std::atomic<bool> g_anyFault{false};

}  // namespace

std::vector<std::size_t> mediumOrder(const std::vector<PlacedFile> &files) {
  std::vector<std::uint64_t> keys;
  if (auto offsets = physicalOffsets(files)) {
    keys = std::move(*offsets);
  } else {
    keys.reserve(files.size());
    for (const PlacedFile &file : files) keys.push_back(file.ino);
  }
  std::vector<std::size_t> order(files.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  return order;
}

ContentFile::ContentFile(const std::string &path) : m_path(path), m_fd(openQuietly(path)) {
  if (!m_fd.valid()) {
    if (errno == ELOOP) throw NotPlainFile();  // a symbolic link, which O_NOFOLLOW refuses
    throw IoError::fromOpen(path, errno);
  }
  struct stat st;
  if (::fstat(m_fd.get(), &st) != 0) throwErrno();
  if (!S_ISREG(st.st_mode)) throw NotPlainFile();
  m_stamp = {static_cast<std::uint64_t>(st.st_size), st.st_mtime};
  // The descriptor was opened not to wait; reads of a plain file never do anyway.
  ::posix_fadvise(m_fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  if (g_anyFault.load(std::memory_order_relaxed)) {
    const std::lock_guard<std::mutex> hold(g_faultsLock);
    const auto found = g_faults.find(path);
    if (found != g_faults.end()) {
      m_faultOffset = found->second.offset;
      m_faultError = found->second.error;
    }
  }
}

std::size_t ContentFile::read(char *into, std::size_t size) {
  // An injected fault strikes as a failing device does: the bytes before it read, then the
  // error, with offset() where it struck.
  if (m_faultError != 0) {
    const std::uint64_t before = m_faultOffset - std::min(m_faultOffset, m_offset);
    if (before == 0) throw IoError::fromErrno(m_faultError);
    size = static_cast<std::size_t>(std::min<std::uint64_t>(size, before));
  }
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(m_fd.get(), into + done, size - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      // What was read before the failure counts; the next read meets the failure again.
      if (done > 0) break;
      throwErrno();
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  m_offset += done;
  return done;
}

void injectReadFault(const std::string &path, std::uint64_t offset, int error) {
  const std::lock_guard<std::mutex> hold(g_faultsLock);
  g_faults[path] = {offset, error};
  g_anyFault = true;
}

void clearReadFaults() {
  const std::lock_guard<std::mutex> hold(g_faultsLock);
  g_faults.clear();
  g_anyFault = false;
}

}  // namespace platform
