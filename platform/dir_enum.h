// Directory enumeration: the entries of one directory with the fields a catalog records.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unique_fd.h"

namespace platform {

// Attribute bits of an entry, numbered as the catalog's attribute letters expect them.
enum Attr : std::uint32_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrVolume = 0x08,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
};

struct DirEntry {
  std::string name;        // the entry's name bytes, as the file system holds them
  std::uint32_t size = 0;  // low 32 bits of the size in bytes; 0 for a directory
  std::uint64_t fullSize = 0;  // the whole size, for what a catalog line cannot hold
  std::uint32_t attr = 0;  // Attr bits, from lstat: a symbolic link is an entry of its own
  std::time_t mtime = 0;   // last write, seconds since the epoch (UTC)
  std::uint64_t dev = 0;   // st_dev and st_ino, so a walk can tell file systems and loops apart
  std::uint64_t ino = 0;
};

// An open directory, held as a file descriptor so that a walk can open its children
// relative to it (openat) at any depth, whatever the length of the whole path.
class DirHandle {
 public:
  DirHandle() = default;

  // Opens a directory by path, or a child of an open directory by name; never follows a
  // symbolic link in the last component. An invalid handle when it cannot be opened; throws
  // IoError when the process is out of descriptors or memory, which is no property of the
  // directory and must not pass for one.
  static DirHandle openPath(const std::string &path);
  static DirHandle openChild(const DirHandle &parent, const std::string &name);

  bool valid() const { return m_fd.valid(); }
  int fd() const { return m_fd.get(); }
  // True when the directory's file system is mounted read-only.
  bool readOnlyFileSystem() const;
  // st_dev and st_ino of the directory itself.
  std::uint64_t dev() const;
  std::uint64_t ino() const;

  void close() noexcept;

 private:
  void statOnce() const;

  UniqueFd m_fd;
  // st_dev and st_ino, read by the first dev() or ino(): a walk asks for them several times.
  mutable bool m_statted = false;
  mutable std::uint64_t m_dev = 0;
  mutable std::uint64_t m_ino = 0;
};

// Reads all entries of an open directory except "." and "..", in the order the file system
// gives them. An entry that vanishes between reading the directory and its lstat is left out,
// as is one whose lstat fails on its own. `readOnlyFs` sets read-only on every entry and
// clears archive (a mounted CD).
// Returns false (and no entries) when the directory cannot be read, or when it may be read but
// not searched, so that no entry of it can be examined. Throws IoError when the process is out
// of descriptors or memory.
bool readEntries(const DirHandle &dir, bool readOnlyFs, std::vector<DirEntry> &entries);

// Gives a directory entry of `parent` on which another file system is mounted the attributes
// that its own file system gives it (a read-only mount inside a writable one reads dr---, a
// writable one inside a CD d----). Unchanged when the mount point cannot be examined.
void takeOwnFileSystemAttributes(const DirHandle &parent, DirEntry &entry);

// The names of the entries of an open directory that are not directories and whose names pass
// `wanted`, in the order the file system gives them. The name is tested first; the entry's type
// comes from the directory read itself, and only a file system that does not give it costs an
// lstat. A symbolic link counts as a file. Returns false when the directory cannot be read.
bool readFileNames(const DirHandle &dir, bool (*wanted)(std::string_view name), std::vector<std::string> &names);

// Attribute bits of one entry from its lstat fields.
std::uint32_t attributesOf(const std::string &name, unsigned mode, bool readOnlyFs);

// Attribute bits of an entry that another tool recorded, by the same rules: whether it is a
// directory, and its st_mode where the record has one (without it, neither read-only nor
// system). The directory decision stands over the mode's file type.
std::uint32_t recordedAttributes(const std::string &name, bool directory, std::optional<unsigned> mode);

// Whether an st_mode is a directory's.
bool modeIsDirectory(unsigned mode);

}  // namespace platform
