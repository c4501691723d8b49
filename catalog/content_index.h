// The checksums of one catalog's files, looked up as a replay of the catalog meets each file:
// by a hash of the names of its folders and its own, as the catalog stores them, so that no
// file's path is ever built.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalog/checksum_file.h"

namespace catalog {

// What a file's content is known by: its SHA-256 and its full 64-bit size.
struct ContentSum {
  Sha256Digest digest{};
  std::uint64_t size = 0;
};

class ContentIndex {
 public:
  // The readable files of a side file; a file that could not be read has no content here.
  explicit ContentIndex(const std::vector<FileChecksum> &sums);
  // The side file of the catalog `name`. Throws platform::IoError ("File not found" when it
  // has none) or ChecksumFileError.
  static ContentIndex ofCatalog(std::string_view name);

  // The walk of the catalog: a directory's listing begins, or the listing read ends.
  void enter(std::string_view storedName);
  void leave();
  // The content of the file of this stored name in the listing read; nullptr when it has none.
  const ContentSum *find(std::string_view storedName) const;

 private:
  struct Entry {
    ContentSum sum;
    std::string name;  // the file's own stored name, to tell a clash of path hashes
  };
  std::unordered_map<std::uint64_t, Entry> m_files;
  std::vector<std::uint64_t> m_folders{kRoot};  // the hashes of the listings open, the root's first
  static constexpr std::uint64_t kRoot = 0x243f6a8885a308d3ULL;
};

}  // namespace catalog
