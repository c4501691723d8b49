/*
 * Turns the text of /proc/self/mountinfo into mount records and finds changes by comparing each
 * reading with a kept list. The constructor takes the first table as that list; wait() sleeps in
 * poll() on the same descriptor and then calls look(), which reads the table again, puts new
 * mounts to the probe and replaces the list. A mount the probe refuses stays out of the list, so
 * the next look meets it as new again.
 */
#include "platform/mount_watch.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

#include "platform/io_error.h"

namespace platform {

namespace {

constexpr int kPendingRetryMs = 250;

template <typename Number>
bool readNumber(std::string_view text, Number &value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool parseLine(std::string_view line, MountInfo &info) {
  const std::vector<std::string_view> f = mountFields(line);
  // The optional fields end at a lone "-"; after it come the type, the source and the options.
  const auto dash = std::find(f.begin() + std::min<std::size_t>(6, f.size()), f.end(), "-");
  // Without a "-" `dash` is the end and the distance 0; otherwise the type and source must follow
  // it, as dash[1] and dash[2] are read below.
  if (f.size() < 6 || f.end() - dash < 3) return false;
  const std::size_t colon = f[2].find(':');
  if (colon == std::string_view::npos) return false;
  if (!readNumber(f[0], info.id) || !readNumber(f[1], info.parentId) ||
      !readNumber(f[2].substr(0, colon), info.major) || !readNumber(f[2].substr(colon + 1), info.minor))
    return false;
  info.root = decodeMountField(f[3]);
  info.target = decodeMountField(f[4]);
  info.type = decodeMountField(dash[1]);
  info.source = decodeMountField(dash[2]);
  return true;
}

// Whether the path in sight at the mount point is this mount.
bool isInSight(const MountInfo &mount) {
  struct statx sx;
  if (::statx(AT_FDCWD, mount.target.c_str(), AT_NO_AUTOMOUNT, STATX_MNT_ID, &sx) != 0) return false;
  // The mask tells whether the kernel filled in the mount id; without it the device number
  // decides, which two mounts of one file system share.
  if (sx.stx_mask & STATX_MNT_ID) return sx.stx_mnt_id == static_cast<unsigned long long>(mount.id);
  return sx.stx_dev_major == mount.major && sx.stx_dev_minor == mount.minor;
}

bool rootLists(const std::string &path) {
  DIR *dir = ::opendir(path.c_str());
  if (dir == nullptr) return false;
  // readdir returns null both at the end and on an error; only errno, cleared first, tells them
  // apart, so an empty folder still counts as listed.
  errno = 0;
  const bool listed = ::readdir(dir) != nullptr || errno == 0;
  ::closedir(dir);
  return listed;
}

// The kernel gives a freed mount id to the next mount: one is the same mount only when all of it is.
bool sameMount(const MountInfo &a, const MountInfo &b) {
  return a.id == b.id && a.major == b.major && a.minor == b.minor && a.root == b.root && a.target == b.target &&
         a.type == b.type && a.source == b.source;
}

bool holds(const std::vector<MountInfo> &mounts, const MountInfo &mount) {
  return std::any_of(mounts.begin(), mounts.end(), [&](const MountInfo &m) { return sameMount(m, mount); });
}

}  // namespace

std::vector<MountInfo> parseMountInfo(std::string_view text) {
  std::vector<MountInfo> mounts;
  while (!text.empty()) {
    const std::size_t eol = std::min(text.find('\n'), text.size());
    MountInfo info;
    if (parseLine(text.substr(0, eol), info)) mounts.push_back(std::move(info));
    // A last line without a newline has eol == size, so eol + 1 would step past the end.
    text.remove_prefix(std::min(eol + 1, text.size()));
  }
  return mounts;
}

bool isReadableMount(const MountInfo &mount) { return isInSight(mount) && rootLists(mount.target); }

bool isDiscMount(const MountInfo &mount) {
  return mount.root == "/" && mount.target != "/" && holdsUserData(mount.entry());
}

std::vector<MountInfo> currentMounts() { return MountWatch().mounted(); }

MountWatch::MountWatch(Probe ready) : m_ready(std::move(ready)) {
  m_fd.reset(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
  if (!m_fd.valid()) throw IoError::fromOpen("/proc/self/mountinfo", errno);
  // The probe is not asked about these.
  m_mounted = readTable();
}

std::vector<MountInfo> MountWatch::readTable() {
  // Read from the start each time: that is also what clears the descriptor's change event.
  std::string text;
  char buffer[16384];
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(m_fd.get(), buffer, sizeof buffer, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw IoError::fromErrno(errno);
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    at += got;
  }
  return parseMountInfo(text);
}

MountChanges MountWatch::look() {
  const std::vector<MountInfo> table = readTable();
  MountChanges changes;
  // A pending mount that vanishes was never in m_mounted, so it is reported in neither list.
  for (const MountInfo &m : m_mounted)
    if (!holds(table, m)) changes.disappeared.push_back(m);
  std::vector<MountInfo> mounted;
  std::vector<int> pending;
  for (const MountInfo &m : table) {
    if (holds(m_mounted, m)) {
      mounted.push_back(m);
    } else if (m_ready(m)) {
      mounted.push_back(m);
      changes.appeared.push_back(m);
    } else {
      pending.push_back(m.id);
    }
  }
  m_mounted = std::move(mounted);
  m_pending = std::move(pending);
  return changes;
}

MountChanges MountWatch::wait(int timeoutMs) {
  // A mount can become readable without the table changing, which poll would not notice: with one
  // pending, -1 or 1000 becomes 250, while 100 stays.
  if (hasPending() && (timeoutMs < 0 || timeoutMs > kPendingRetryMs)) timeoutMs = kPendingRetryMs;
  pollfd p{m_fd.get(), POLLPRI, 0};
  if (::poll(&p, 1, timeoutMs) < 0 && errno != EINTR) throw IoError::fromErrno(errno);
  return look();
}

}  // namespace platform
