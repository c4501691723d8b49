#include "platform/tree_walk.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/drives.h"

namespace platform {

namespace {

// Directories this close to the root keep their handle while the walk is below them, which
// saves reopening them; deeper ones are closed and found again when needed, so the number of
// open directories stays bounded whatever the depth of the tree.
constexpr std::size_t kHeldLevels = 16;

// The mount points below the walked root, as a tree of names. A walk does not enter another
// file system: each volume has its own drive letter, as on Windows. Comparing
// st_dev misses a bind mount of the same file system, so the mount table is consulted too.
struct MountNode {
  bool isMountPoint = false;
  std::map<std::string, std::unique_ptr<MountNode>, std::less<>> children;

  const MountNode *child(std::string_view name) const {
    const auto it = children.find(name);
    return it == children.end() ? nullptr : it->second.get();
  }
  void add(std::string_view relativePath) {
    MountNode *node = this;
    while (!relativePath.empty()) {
      const std::size_t slash = std::min(relativePath.find('/'), relativePath.size());
      if (slash > 0) {
        std::unique_ptr<MountNode> &next = node->children[std::string(relativePath.substr(0, slash))];
        if (!next) next = std::make_unique<MountNode>();
        node = next.get();
      }
      relativePath.remove_prefix(std::min(slash + 1, relativePath.size()));
    }
    if (node != this) node->isMountPoint = true;
  }
};

std::string canonicalPath(const std::string &path) {
  char *resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string result(resolved);
  ::free(resolved);
  return result;
}

MountNode mountPointsBelow(const std::string &root) {
  MountNode tree;
  const std::string base = canonicalPath(root);
  const std::string prefix = base.ends_with('/') ? base : base + "/";
  for (const MountEntry &m : parseMountTable(readMountTable())) {
    if (m.target.size() > prefix.size() && m.target.starts_with(prefix))
      tree.add(std::string_view(m.target).substr(prefix.size()));
  }
  return tree;
}

// One directory on the walk's stack: its entries are read whole before anything below it is
// opened, so its handle is needed only to open its remaining subdirectories.
struct Frame {
  DirHandle dir;
  std::vector<DirEntry> entries;
  std::size_t next = 0;            // the entry to report next
  std::size_t directoriesEnd = 0;  // one past its last directory entry
  std::uint64_t dev = 0;
  std::uint64_t ino = 0;
  const MountNode *mounts = nullptr;  // mount points below this directory, or null
  std::size_t parentPathLength = 0;   // the walk's path, less this directory's name

  bool hasDirectoriesLeft() const { return next < directoriesEnd; }
};

// The observer of a walk that nobody watches.
WalkObserver g_unobserved;

// The depth-first walk, on an explicit stack rather than the call stack.
class Walk {
 public:
  Walk(TreeReceiver &receiver, WalkObserver &observer) : m_receiver(receiver), m_observer(observer) {}

  WalkEnd run(const std::string &root) {
    m_path = root;
    beginListing();
    DirHandle dir = DirHandle::openPath(root);
    if (!dir.valid()) {
      m_observer.unreadable(m_path, errno);
      return endEmptyListing();
    }
    m_rootDev = dir.dev();
    // The walk never leaves the root's file system, so its read-only flag holds for every
    // entry but the mount points, which are examined on their own.
    m_readOnlyFs = dir.readOnlyFileSystem();
    m_mounts = mountPointsBelow(root);
    if (!push(std::move(dir), &m_mounts)) return endEmptyListing();
    while (!m_stack.empty()) {
      if (m_observer.cancelRequested()) return WalkEnd::kCancelled;
      step();
    }
    return WalkEnd::kComplete;
  }

 private:
  void step() {
    Frame &top = m_stack.back();
    if (top.next == top.entries.size()) {
      m_receiver.endListing();
      pop();
      return;
    }
    const std::size_t index = top.next++;
    if (top.next == top.directoriesEnd) --m_framesWithDirectoriesLeft;
    DirEntry &entry = top.entries[index];
    if ((entry.attr & kAttrDirectory) == 0) return report(entry);
    const MountNode *mounts = top.mounts != nullptr ? top.mounts->child(entry.name) : nullptr;
    const bool mountPoint = entry.dev != m_rootDev || (mounts != nullptr && mounts->isMountPoint);
    if (mountPoint) takeOwnFileSystemAttributes(top.dir, entry);
    report(entry);
    const std::size_t pathLength = m_path.size();
    if (!m_path.ends_with('/')) m_path += '/';
    m_path += entry.name;
    beginListing();
    // A directory that is not entered gets an empty listing, as one that cannot be read.
    if (mountPoint || !descend(m_stack.size() - 1, index, mounts, pathLength)) {
      m_receiver.endListing();
      m_path.resize(pathLength);
    }
  }

  void report(const DirEntry &entry) {
    ++m_entries;
    m_receiver.entry(entry);
  }

  void beginListing() {
    m_observer.reading(m_path, m_entries);
    m_receiver.beginListing(m_path);
  }

  WalkEnd endEmptyListing() {
    m_receiver.endListing();
    return WalkEnd::kComplete;
  }

  bool descend(std::size_t parentIndex, std::size_t entryIndex, const MountNode *mounts, std::size_t pathLength) {
    const DirEntry &entry = m_stack[parentIndex].entries[entryIndex];
    // The same directory as one above it (a bind mount of an ancestor) would recurse forever.
    if (m_ancestors.count(entry.ino) != 0) return false;
    DirHandle dir = DirHandle::openChild(m_stack[parentIndex].dir, entry.name);
    if (!dir.valid()) {
      m_observer.unreadable(m_path, errno);
      return false;
    }
    // Opened by name, so make sure it is still the directory that was listed.
    if (dir.dev() != entry.dev || dir.ino() != entry.ino) return false;
    if (!push(std::move(dir), mounts)) return false;
    m_stack.back().parentPathLength = pathLength;
    if (parentIndex >= kHeldLevels) m_stack[parentIndex].dir.close();
    return true;
  }

  bool push(DirHandle dir, const MountNode *mounts) {
    Frame frame;
    if (!readEntries(dir, m_readOnlyFs, frame.entries)) {
      m_observer.unreadable(m_path, errno);
      return false;
    }
    if (frame.entries.empty()) return false;
    frame.dev = dir.dev();
    frame.ino = dir.ino();
    frame.mounts = mounts;
    for (std::size_t i = frame.entries.size(); i > 0; --i) {
      if ((frame.entries[i - 1].attr & kAttrDirectory) == 0) continue;
      frame.directoriesEnd = i;
      break;
    }
    if (frame.hasDirectoriesLeft()) ++m_framesWithDirectoriesLeft;
    frame.dir = std::move(dir);
    m_ancestors.insert(frame.ino);
    m_stack.push_back(std::move(frame));
    return true;
  }

  // Leaves the finished top directory. When a directory further up still has subdirectories
  // to enter, its closed parent is opened again.
  void pop() {
    Frame child = std::move(m_stack.back());
    m_stack.pop_back();
    m_ancestors.erase(child.ino);
    m_path.resize(child.parentPathLength);
    if (m_stack.empty()) return;
    Frame &parent = m_stack.back();
    if (parent.dir.valid() || m_framesWithDirectoriesLeft == 0) return;
    // Through ".." of the child is one open; it needs the right to search the child, and the
    // tree may have been moved meanwhile, so the parent is taken only when it is the same.
    DirHandle up = DirHandle::openChild(child.dir, "..");
    if (isFrame(up, parent)) {
      parent.dir = std::move(up);
      return;
    }
    reopenFromHeldAncestor(m_stack.size() - 1);
  }

  static bool isFrame(const DirHandle &dir, const Frame &frame) {
    return dir.valid() && dir.dev() == frame.dev && dir.ino() == frame.ino;
  }

  // The name under which frame `index` was entered: its parent's entry being walked.
  const std::string &nameOf(std::size_t index) const {
    const Frame &parent = m_stack[index - 1];
    return parent.entries[parent.next - 1].name;
  }

  // Opens frame `index` again, name by name from the nearest directory above it that is still
  // open, each step checked against the directory that was entered. Left closed when the tree
  // has changed on the way; its remaining subdirectories then read as directories that
  // vanished.
  void reopenFromHeldAncestor(std::size_t index) {
    std::size_t held = index;
    while (held > 0 && !m_stack[held].dir.valid()) --held;
    if (!m_stack[held].dir.valid()) return;
    DirHandle current;
    const DirHandle *from = &m_stack[held].dir;
    for (std::size_t level = held + 1; level <= index; ++level) {
      DirHandle next = DirHandle::openChild(*from, nameOf(level));
      if (!isFrame(next, m_stack[level])) return;
      current = std::move(next);
      from = &current;
    }
    m_stack[index].dir = std::move(current);
  }

  TreeReceiver &m_receiver;
  WalkObserver &m_observer;
  std::vector<Frame> m_stack;
  std::unordered_set<std::uint64_t> m_ancestors;  // inodes on the stack; all on m_rootDev
  std::size_t m_framesWithDirectoriesLeft = 0;
  std::uint64_t m_rootDev = 0;
  std::uint64_t m_entries = 0;
  bool m_readOnlyFs = false;
  MountNode m_mounts;
  std::string m_path;  // the native path of the directory being listed
};

}  // namespace

WalkEnd walkTree(const std::string &root, TreeReceiver &receiver, WalkObserver *observer) {
  return Walk(receiver, observer != nullptr ? *observer : g_unobserved).run(root);
}

}  // namespace platform
