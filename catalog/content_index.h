// The checksums of one catalog's files, looked up as a replay of the catalog meets each file:
// by a hash of the names of its folders and its own, as the catalog stores them, so that no
// file's path is ever built.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/checksum_file.h"

namespace catalog {

// What a file's content is known by: its SHA-256 and its full 64-bit size.
struct ContentSum {
  Sha256Digest digest{};
  std::uint64_t size = 0;
  bool readable = true;  // false: the file could not be read, and only its size is known
};

class ContentIndex {
 public:
  // The files of the side file of the catalog `name`, in place of those read before
  // (whose room is kept). Throws platform::IoError ("File not found" when it has none) or
  // ChecksumFileError; the index is then empty.
  void read(std::string_view name);
  // The same of the side file `path`.
  void readFile(const std::string &path);

  // The walk of the catalog: a directory's listing begins, or the listing read ends.
  void enter(std::string_view storedName);
  void leave();
  // The content of the file of this stored name in the listing read; nullptr when it has none.
  const ContentSum *find(std::string_view storedName) const;

  // A disc path's name as the catalog stores it, `buffer` holding it where it differs.
  static std::string_view storedForm(std::string_view name, std::string &buffer);

 private:
  void add(std::string_view path, const ContentSum &sum, std::string &buffer);
  void build();

  // A file by the hash of its path (0: a free slot) and the hash of its own name, which tells a
  // clash of path hashes; two files of one path hash and name hash are both dropped.
  struct Slot {
    std::uint64_t path = 0;
    std::uint64_t name = 0;
    ContentSum sum;
  };
  std::vector<Slot> m_slots;  // open addressing, at most half full, a power of two long
  std::vector<Slot> m_read;   // the files as read, before they are placed
  std::string m_lastFolder;   // the folder of the file read last, "A/B/", and its hash
  std::uint64_t m_lastFolderHash = kRoot;
  std::vector<std::uint64_t> m_folders{kRoot};  // the hashes of the listings open, the root's first
  static constexpr std::uint64_t kRoot = 0x243f6a8885a308d3ULL;
};

}  // namespace catalog
