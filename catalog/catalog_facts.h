// What a catalog holds, told in figures: files, folders, bytes, the largest files, the files of
// each picture group, the oldest and the newest date. Read as a stream, whatever its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/locale_formats.h"

namespace catalog {

struct CatalogFacts {
  std::string description;
  std::string owner;
  std::uint64_t files = 0;
  std::uint64_t directories = 0;
  std::uint64_t bytes = 0;  // the low 32 bits of each file's size, summed

  struct File {
    std::string path;  // folders and name from the root, joined by "/" (bytes as stored)
    std::uint32_t size = 0;
  };
  std::vector<File> largest;  // the largest files, largest first

  struct Group {
    int image = 0;  // a picture group's image (catalog::pictureGroups()), or kImageFile for the rest
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
  };
  std::vector<Group> groups;  // the seven picture groups in their order, then the other files

  // The oldest and the newest date of an entry, as stored; empty when no date reads as a time.
  std::string oldestDate;
  std::string newestDate;
};

inline constexpr std::size_t kLargestFilesTold = 20;

// Reads the catalog file whole. Throws platform::IoError when it cannot be read.
CatalogFacts readCatalogFacts(const std::string &fileName, const platform::DateParser &dates,
                              std::size_t largestCount = kLargestFilesTold);

}  // namespace catalog
