// The shelf of the all-catalog search benchmarks: 1000 realistic catalogs of 20000 records each
// (about 20 million records, 1.3 GB), written once into $TMPDIR and kept for later runs, since
// writing it takes longer than every benchmark.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/realistic_data.h"

namespace bench {

constexpr int kBigShelfCatalogs = 1000;
constexpr std::int32_t kBigShelfRecordsEach = 20000;

// The folder of the shelf of a kind of disc, written when it is not complete yet; empty when it
// cannot be written.
inline std::filesystem::path bigShelfFolder(Disc kind = Disc::ShortNames) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("diskarta-bench-shelf-" + std::to_string(kBigShelfCatalogs) + "x" + std::to_string(kBigShelfRecordsEach) +
       (kind == Disc::LongNames ? "-long" : ""));
  const std::filesystem::path complete = folder / "complete";
  if (std::filesystem::exists(complete)) return folder;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  if (writeShelf(folder.string(), kBigShelfCatalogs, kBigShelfRecordsEach, 20240601, kind).size() !=
      std::size_t(kBigShelfCatalogs))
    return {};
  std::ofstream(complete.string()) << "written\n";
  return folder;
}

// The floor of a search over the shelf: every catalog NAME.cd of the working directory read once,
// on one thread, its lines counted with memchr; 0 when one cannot be opened.
inline std::size_t readEveryFileOnce(const std::vector<std::string> &names) {
  static std::vector<char> block(256 * 1024);
  std::size_t lines = 0;
  for (const std::string &name : names) {
    const int fd = ::open((name + ".cd").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    for (ssize_t got; (got = ::read(fd, block.data(), block.size())) > 0;) {
      for (const char *at = block.data(), *end = at + got;
           (at = static_cast<const char *>(std::memchr(at, '\r', std::size_t(end - at)))) != nullptr; ++at)
        ++lines;
    }
    ::close(fd);
  }
  return lines;
}

}  // namespace bench
