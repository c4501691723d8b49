// Reading the shelf: the names and two header lines of 1000 full-size realistic catalogs, against
// the floor of a plain readdir and one 4 KiB read of every file, warm cache, in one run.
//
//   shelf_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "bench/realistic_data.h"
#include "bench/scratch_dir.h"

namespace {

constexpr int kCatalogs = 1000;

ScratchShelf &shelf() {
  static ScratchShelf s("diskarta_shelf_bench", kCatalogs);
  return s;
}

// The floor: every name of the directory with the ending tested, and the first 4 KiB of each
// catalog read into one buffer; nothing of the program's own.
int readFirstBlocks() {
  static char block[4096];
  int files = 0;
  DIR *dir = ::opendir(".");
  while (const dirent *d = ::readdir(dir)) {
    const std::size_t length = std::strlen(d->d_name);
    if (length < 3 || std::memcmp(d->d_name + length - 3, ".cd", 3) != 0) continue;
    const int fd = ::open(d->d_name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    if (::read(fd, block, sizeof block) > 0) ++files;
    ::close(fd);
  }
  ::closedir(dir);
  return files;
}

void BM_Shelf_By_ReaddirAndFirstBlock(benchmark::State &state) {
  if (!shelf().written) state.SkipWithError("the shelf could not be written");
  for (auto _ : state) {
    if (readFirstBlocks() != kCatalogs) state.SkipWithError("the floor did not see every catalog");
  }
}

void BM_Shelf_By_CatalogHeaders(benchmark::State &state) {
  if (!shelf().written) state.SkipWithError("the shelf could not be written");
  for (auto _ : state) {
    if (readEveryCatalogHeader() != kCatalogs) state.SkipWithError("the shelf did not see every catalog");
  }
}

BENCHMARK(BM_Shelf_By_ReaddirAndFirstBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Shelf_By_CatalogHeaders)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
