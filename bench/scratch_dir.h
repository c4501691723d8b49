// A fresh temporary directory that is the working directory for one benchmark run, and a shelf
// of catalogs written into one.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <benchmark/benchmark.h>

#include "bench/realistic_data.h"
#include "catalog/shelf.h"

class ScratchWorkingDirectory {
 public:
  explicit ScratchWorkingDirectory(const std::string &prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) ::abort();
    m_dir = pattern;
    std::filesystem::current_path(m_dir);
  }
  ~ScratchWorkingDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(m_dir, ignored);
  }
  ScratchWorkingDirectory(const ScratchWorkingDirectory &) = delete;
  ScratchWorkingDirectory &operator=(const ScratchWorkingDirectory &) = delete;

  const std::filesystem::path &path() const { return m_dir; }

 private:
  std::filesystem::path m_dir;
};

// A shelf of full-size realistic catalogs in a scratch working directory, for a whole run;
// `written` tells whether every catalog could be written.
struct ScratchShelf {
  ScratchShelf(const std::string &prefix, int catalogs)
      : dir(prefix), written(bench::writeShelf(".", catalogs).size() == std::size_t(catalogs)) {}
  ScratchWorkingDirectory dir;
  bool written;
};

// Reads the header of every catalog in the working directory, as the shelf does; returns how
// many catalogs it read.
inline int readEveryCatalogHeader() {
  int rows = 0;
  catalog::forEachCatalogFile(".", [&](const std::string &name) {
    benchmark::DoNotOptimize(catalog::ReadCatalogHeader(name));
    ++rows;
  });
  return rows;
}
