#include "catalog/scanner.h"

#include <stdlib.h>

#include <charconv>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/dir_enum.h"
#include "platform/drives.h"
#include "platform/locale_formats.h"
#include "platform/text_file.h"

namespace catalog {

namespace {

using platform::DirEntry;
using platform::DirHandle;

// Bytes that a name may hold on Linux but a catalog cannot: CR and LF would end the name's
// line and 0x1A the file's data, so every entry after it would load out of step; a backslash
// would split the name in two wherever catalog paths are cut back.
constexpr std::string_view kUnsafeNameBytes{"\r\n\x1a\\", 4};

// Directories this close to the root keep their handle while the walk is below them, which
// saves reopening them; deeper ones are closed and found again through "..", so the number
// of open directories stays bounded whatever the depth of the tree.
constexpr std::size_t kHeldLevels = 16;

// The mount points below the scanned root, as a tree of names. A scan does not enter another
// file system: each volume has its own drive letter, as on the original platform. Comparing
// st_dev misses a bind mount of the same file system, so the mount table is consulted too.
struct MountNode {
  bool isMountPoint = false;
  std::map<std::string, std::unique_ptr<MountNode>> children;

  const MountNode *child(const std::string &name) const {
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
  for (const platform::MountEntry &m : platform::parseMountTable(platform::readMountTable())) {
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
  std::size_t next = 0;           // the entry to write next
  std::size_t directoriesEnd = 0; // one past its last directory entry
  std::uint64_t dev = 0;
  std::uint64_t ino = 0;
  const MountNode *mounts = nullptr;  // mount points below this directory, or null

  bool hasDirectoriesLeft() const { return next < directoriesEnd; }
};

// The depth-first walk behind ScanDirectory, on an explicit stack rather than the call stack.
class Walk {
 public:
  Walk(platform::TextWriter &out, platform::DateFormatter &dates) : m_out(out), m_dates(dates) {}

  void run(const std::string &root) {
    DirHandle dir = DirHandle::open(root);
    if (!dir.valid()) return m_out.writeLine("");
    m_rootDev = dir.dev();
    // The walk never leaves the root's file system, so its read-only flag holds for every entry.
    m_readOnlyFs = dir.readOnlyFileSystem();
    m_mounts = mountPointsBelow(root);
    if (!push(std::move(dir), &m_mounts)) return m_out.writeLine("");
    while (!m_stack.empty()) step();
  }

 private:
  void step() {
    Frame &top = m_stack.back();
    if (top.next == top.entries.size()) {
      m_out.writeLine("");
      pop();
      return;
    }
    const std::size_t index = top.next++;
    if (top.next == top.directoriesEnd) --m_framesWithDirectoriesLeft;
    const DirEntry &entry = top.entries[index];
    writeEntry(entry);
    if ((entry.attr & platform::kAttrDirectory) == 0) return;
    // A directory that is not entered gets an empty listing, as one that cannot be read.
    if (!descend(m_stack.size() - 1, index)) m_out.writeLine("");
  }

  void writeEntry(const DirEntry &entry) {
    if (entry.name.find_first_of(kUnsafeNameBytes) == std::string::npos)
      m_out.writeLine(entry.name);
    else
      m_out.writeLine(catalogName(entry.name));
    char size[16];
    const auto end = std::to_chars(size, size + sizeof size, static_cast<std::int32_t>(entry.size)).ptr;
    m_out.writeLine(std::string_view(size, static_cast<std::size_t>(end - size)));
    m_out.writeLine(m_dates.format(entry.mtime));
    m_out.writeLine(AttrToStr(entry.attr));
  }

  bool descend(std::size_t parentIndex, std::size_t entryIndex) {
    Frame &parent = m_stack[parentIndex];
    const DirEntry &entry = parent.entries[entryIndex];
    if (entry.dev != m_rootDev) return false;
    const MountNode *mounts = parent.mounts != nullptr ? parent.mounts->child(entry.name) : nullptr;
    if (mounts != nullptr && mounts->isMountPoint) return false;
    // The same directory as one above it (a bind mount of an ancestor) would recurse forever.
    if (m_ancestors.count(entry.ino) != 0) return false;
    DirHandle dir = DirHandle::openChild(parent.dir, entry.name);
    // Opened by name, so make sure it is still the directory that was listed.
    if (!dir.valid() || dir.dev() != entry.dev || dir.ino() != entry.ino) return false;
    if (!push(std::move(dir), mounts)) return false;
    if (parentIndex >= kHeldLevels) m_stack[parentIndex].dir.close();
    return true;
  }

  bool push(DirHandle dir, const MountNode *mounts) {
    Frame frame;
    if (!platform::readEntries(dir, m_readOnlyFs, frame.entries) || frame.entries.empty()) return false;
    frame.dev = dir.dev();
    frame.ino = dir.ino();
    frame.mounts = mounts;
    for (std::size_t i = frame.entries.size(); i > 0; --i) {
      if ((frame.entries[i - 1].attr & platform::kAttrDirectory) == 0) continue;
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
  // to enter, its closed parent is opened again from the child through "..", and taken only
  // when it is the same directory (the tree may have been moved meanwhile).
  void pop() {
    Frame child = std::move(m_stack.back());
    m_stack.pop_back();
    m_ancestors.erase(child.ino);
    if (m_stack.empty()) return;
    Frame &parent = m_stack.back();
    if (parent.dir.valid() || m_framesWithDirectoriesLeft == 0) return;
    DirHandle up = DirHandle::openChild(child.dir, "..");
    if (up.valid() && up.dev() == parent.dev && up.ino() == parent.ino) parent.dir = std::move(up);
  }

  platform::TextWriter &m_out;
  platform::DateFormatter &m_dates;
  std::vector<Frame> m_stack;
  std::unordered_set<std::uint64_t> m_ancestors;  // inodes on the stack; all on m_rootDev
  std::size_t m_framesWithDirectoriesLeft = 0;
  std::uint64_t m_rootDev = 0;
  bool m_readOnlyFs = false;
  MountNode m_mounts;
};

// The native directory behind a root such as "D:", through the drive table.
std::string nativeDirectoryOf(const std::string &root) { return platform::drives().rootOf(root[0]); }

}  // namespace

void CreateCatalog(char driveLetter, const std::string &name, const std::string &description,
                   const std::string &owner) {
  platform::TextWriter out(name + ".cd");
  out.writeLine(description);
  out.writeLine(owner);
  const std::string root{driveLetter, ':'};
  // The formats are taken once, so every entry of the catalog has the same form.
  platform::DateFormatter dates(platform::LocaleFormats::fromLocale());
  ScanDirectory(nativeDirectoryOf(root), out, dates);
  out.close();
}

void ScanDirectory(const std::string &root, platform::TextWriter &out, platform::DateFormatter &dates) {
  Walk(out, dates).run(root);
}

std::string AttrToStr(std::uint32_t attr) {
  std::string text(5, '-');
  text[0] = (attr & platform::kAttrDirectory) != 0 ? 'd' : ' ';
  if ((attr & platform::kAttrReadOnly) != 0) text[1] = 'r';
  if ((attr & platform::kAttrArchive) != 0) text[2] = 'a';
  if ((attr & platform::kAttrHidden) != 0) text[3] = 'h';
  if ((attr & platform::kAttrSystem) != 0) text[4] = 's';
  return text;
}

std::string catalogName(const std::string &name) {
  std::string text = name;
  for (std::size_t pos = text.find_first_of(kUnsafeNameBytes); pos != std::string::npos;
       pos = text.find_first_of(kUnsafeNameBytes, pos + 1))
    text[pos] = '?';
  return text;
}

}  // namespace catalog
