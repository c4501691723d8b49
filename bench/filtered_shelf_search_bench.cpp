// The search over every catalog of a shelf, narrowed by a filter, against the same search with a
// pattern alone, over 1000 realistic catalogs of 20000 records (see big_shelf.h), warm in the
// page cache, in one run. Every search reads the whole shelf: none reaches the limit.
//   - one pattern: a name that no entry has;
//   - an exclusion and a size: every entry ("*.*") but JPEG pictures, of 2 GiB and more, so that
//     the filter is tested on every record;
//   - every entry but JPEG pictures, dated before 2.1.1980: the date text of every other record
//     is parsed.
// The floor is code that is not ours: one thread that reads every file once with read() and
// counts its lines with memchr.
//
//   filtered_shelf_search_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/big_shelf.h"
#include "catalog/search_filter.h"
#include "catalog/shelf.h"
#include "catalog/shelf_search.h"
#include "platform/locale_formats.h"

namespace {

constexpr std::size_t kLimit = 30000;  // the dialog's largest
std::vector<std::string> g_catalogs;

std::size_t readEveryFileOnce() { return bench::readEveryFileOnce(g_catalogs); }

void search(benchmark::State &state, const std::string &pattern, const catalog::SearchFilterSettings &filter) {
  if (g_catalogs.size() != std::size_t(bench::kBigShelfCatalogs)) state.SkipWithError("the shelf is not all there");
  std::size_t hits = 0, done = 0;
  for (auto _ : state) {
    catalog::ShelfSearch search(g_catalogs, pattern, kLimit, 0, filter);
    search.wait();
    std::vector<catalog::ShelfHit> found;
    const catalog::ShelfSearch::Progress progress = search.take(found);
    hits = progress.hits;
    done = progress.catalogsDone;
  }
  state.counters["hits"] = double(hits);
  if (hits >= kLimit || done != g_catalogs.size()) state.SkipWithError("the search did not read the whole shelf");
}

catalog::SearchFilterSettings exclusionAndSize() {
  catalog::SearchFilterSettings settings;
  settings.excluded = {"*.jpg"};
  settings.minSize = std::uint64_t(2) << 30;
  return settings;
}

void BM_Shelf_By_ReadEachFileOnce(benchmark::State &state) {
  std::size_t lines = 0;
  for (auto _ : state) benchmark::DoNotOptimize(lines = readEveryFileOnce());
  if (lines < std::size_t(bench::kBigShelfCatalogs) * bench::kBigShelfRecordsEach)
    state.SkipWithError("the shelf is not all there");
}

void BM_Shelf_By_OnePattern(benchmark::State &state) { search(state, "*nikde*nic", {}); }

void BM_Shelf_By_ExclusionAndSize(benchmark::State &state) { search(state, "*.*", exclusionAndSize()); }

void BM_Shelf_By_ExclusionSizeAndDate(benchmark::State &state) {
  catalog::SearchFilterSettings settings = exclusionAndSize();
  settings.minSize.reset();
  settings.before = platform::parseIsoDay("1980-01-02");  // before every date a disc holds
  search(state, "*.*", settings);
}

BENCHMARK(BM_Shelf_By_ReadEachFileOnce)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Shelf_By_OnePattern)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Shelf_By_ExclusionAndSize)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Shelf_By_ExclusionSizeAndDate)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  const std::filesystem::path folder = bench::bigShelfFolder();
  if (folder.empty()) return 1;
  std::filesystem::current_path(folder);
  catalog::forEachCatalogFile(".", [](const std::string &file) { g_catalogs.push_back(catalog::catalogNameOf(file)); });
  readEveryFileOnce();  // warm: every file in the page cache
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
