// Mounts as they come and go: /proc/self/mountinfo read again whenever the kernel says it changed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drives.h"
#include "platform/unique_fd.h"

namespace platform {

// One line of /proc/self/mountinfo, its escapes decoded.
struct MountInfo {
  int id = 0;
  int parentId = 0;
  unsigned major = 0;
  unsigned minor = 0;
  std::string root;    // the folder of the file system that is mounted ("/" unless a bind mount)
  std::string target;  // the mount point
  std::string type;    // such as ext4, iso9660, fuse.fuseiso
  std::string source;  // such as /dev/sr0

  MountEntry entry() const { return {source, target, type}; }
};

// The lines of mountinfo text in their order; malformed lines are passed over.
std::vector<MountInfo> parseMountInfo(std::string_view text);

// Whether a mount is there to be read: its mount point is this very mount (not a folder it is
// still to cover, nor one a later mount hides) and its root lists.
bool isReadableMount(const MountInfo &mount);

// Whether a mount is a disc to offer or read: a whole file system (no bind mount of a folder of one)
// that holds user data, as the drive letters count them, and not the root.
bool isDiscMount(const MountInfo &mount);

// The mounts of this process's namespace now, in the table's order. Throws IoError.
std::vector<MountInfo> currentMounts();

struct MountChanges {
  std::vector<MountInfo> appeared;     // mounted and readable since the last look
  std::vector<MountInfo> disappeared;  // gone since the last look (each had appeared or was there at the start)
  bool empty() const { return appeared.empty() && disappeared.empty(); }
};

// Watches the mount table of this process's namespace. The mounts there at the start are taken
// as they are (reported neither as appearing nor later again); a new one appears once `ready`
// accepts it, checked again on every look while it is mounted but not yet readable. An unmount
// and a mount of the same thing at the same place between two looks may leave no trace: the
// kernel reuses the freed mount id and device number. A watcher that looks on every change sees both.
class MountWatch {
 public:
  using Probe = std::function<bool(const MountInfo &)>;
  // Throws IoError when the table cannot be opened.
  explicit MountWatch(Probe ready = isReadableMount);

  // The descriptor that poll() wakes with POLLPRI (POLLERR) when the table changes; for an event loop.
  int fd() const { return m_fd.get(); }
  // Looks at the table now: what appeared and disappeared since the last look.
  MountChanges look();
  // Waits up to `timeoutMs` (-1: without end) for the table to change, then looks. A mount that
  // waits to become readable is looked at again within a quarter of a second. A signal ends the
  // wait early (with what a look finds).
  MountChanges wait(int timeoutMs);
  // Whether a mount is in the table but not yet readable.
  bool hasPending() const { return !m_pending.empty(); }
  // The mounts that are in the table and were there at the start or have appeared.
  const std::vector<MountInfo> &mounted() const { return m_mounted; }

 private:
  std::vector<MountInfo> readTable();

  UniqueFd m_fd;
  Probe m_ready;
  std::vector<MountInfo> m_mounted;
  std::vector<int> m_pending;  // ids in the table, not yet readable
};

}  // namespace platform
