// The open catalog with its archives' members: opening a full catalog (80000 records of long
// names) whose side file holds 500000 members, against the catalog alone and against the floor
// of reading the side file and counting its lines with memchr; and a search of the catalog with
// its members against the search of its records alone, both in the open catalog (the search
// dialog's) and from the files (the shelf search's). The searched name is rare, as most are.
//
//   archive_members_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/memchr_floor.h"
#include "bench/realistic_data.h"
#include "bench/scratch_dir.h"
#include "catalog/archive_contents.h"
#include "catalog/archive_index.h"
#include "catalog/loader.h"
#include "catalog/record_test.h"
#include "catalog/records.h"
#include "catalog/search_walk.h"
#include "catalog/shelf_search.h"
#include "platform/text_file.h"

namespace {

constexpr int kArchives = 10000;
constexpr int kMembersPerArchive = 50;  // 500000 in all
const char kRarePattern[] = "zzqx";

// A folder two steps deep, its names the next two of the seed's, in that order.
std::string twoSteps(std::uint32_t &seed) {
  std::string path = bench::realisticName(seed++);
  return path.append("/").append(bench::realisticName(seed++));
}

// The catalog K.cd and its side file K.cd.archives, in a working directory of the whole run.
struct ArchiveShelf {
  ScratchWorkingDirectory dir{"diskarta-archive-members-bench"};
  std::uintmax_t sideBytes = 0;
  ArchiveShelf() {
    std::ofstream("K.cd", std::ios::binary)
        << bench::realisticCatalogText(catalog::kRecordCapacity, 20240601, bench::Disc::LongNames);
    platform::TextWriter out("K.cd.archives");
    catalog::ArchiveContentsWriter writer(out);
    std::uint32_t seed = 1;
    for (int a = 0; a < kArchives; ++a) {
      const std::string folder = twoSteps(seed);
      writer.write({catalog::ArchiveContentsLine::Archive, folder + "/archiv " + std::to_string(a) + ".zip", 123456,
                    std::time_t(1600000000 + a), catalog::ArchiveState::Listed});
      std::string inside = bench::realisticName(seed++);
      writer.write({catalog::ArchiveContentsLine::Member, inside, 0, std::time_t(1600000000), catalog::ArchiveState::Listed, true});
      for (int m = 1; m < kMembersPerArchive; ++m) {
        if (m % 10 == 0) inside = twoSteps(seed);
        std::string name = bench::realisticName(seed++) + ".jpg";
        if (m % 20 == 0) name = bench::toWindows1250(name);
        writer.write({catalog::ArchiveContentsLine::Member, inside + "/" + name, std::uint64_t(m) * 4096,
                      std::time_t(1600000000 + m), catalog::ArchiveState::Listed, false});
      }
    }
    out.close();
    sideBytes = std::filesystem::file_size("K.cd.archives");
  }
};

ArchiveShelf &shelf() {
  static ArchiveShelf made;
  return made;
}

void loadCatalog(bool members) {
  catalog::LoadCatalog("K.cd");
  catalog::CurrentPath.clear();
  if (members)
    catalog::OpenArchives().load("K.cd.archives");
  else
    catalog::OpenArchives().clear();
}

void BM_Open_CatalogAlone(benchmark::State &state) {
  shelf();
  for (auto _ : state) loadCatalog(false);
}

// The opening as the main window does it: the side file is read only once an archive is asked for.
void BM_Open_CatalogWithMembers(benchmark::State &state) {
  shelf();
  for (auto _ : state) loadCatalog(true);
}

// The first question about an archive: the side file read into the index.
void BM_Open_ThenFirstArchive(benchmark::State &state) {
  shelf();
  for (auto _ : state) {
    loadCatalog(true);
    benchmark::DoNotOptimize(catalog::OpenArchives().opens("x.zip"));
  }
  if (catalog::OpenArchives().memberCount() != std::size_t(kArchives) * kMembersPerArchive)
    state.SkipWithError("members missing");
}

void BM_SideFile_MemchrFloor(benchmark::State &state) {
  shelf();
  for (auto _ : state) benchmark::DoNotOptimize(bench::countLines("K.cd.archives"));
  state.SetBytesProcessed(std::int64_t(state.iterations() * shelf().sideBytes));
}

// The search dialog's search of the open catalog from its root (the index already read).
std::size_t searchOpenCatalog(bool members) {
  catalog::SearchQuery query(kRarePattern);
  catalog::SearchWalk walk;
  std::size_t hits = 0;
  while (walk.inRange()) {
    if (walk.matches(query)) ++hits;
    walk.advance(query);
  }
  if (members)
    catalog::OpenArchives().search(query, "", [&](const catalog::MemberHit &) { return ++hits, true; });
  return hits;
}

void BM_SearchOpen_RecordsAlone(benchmark::State &state) {
  shelf();
  loadCatalog(true);
  catalog::OpenArchives().archiveCount();
  for (auto _ : state) benchmark::DoNotOptimize(searchOpenCatalog(false));
}

void BM_SearchOpen_WithMembers(benchmark::State &state) {
  shelf();
  loadCatalog(true);
  catalog::OpenArchives().archiveCount();
  for (auto _ : state) benchmark::DoNotOptimize(searchOpenCatalog(true));
}

// The shelf search of the files, as "Ve všech CD" and find run it.
void searchFiles(benchmark::State &state, bool members) {
  shelf();
  for (auto _ : state) {
    catalog::ShelfSearchOptions options;
    options.file.archiveMembers = members;
    catalog::ShelfSearch search({"K"}, catalog::dialogRecordTest(kRarePattern), 500, options);
    search.wait();
    std::vector<catalog::ShelfHit> hits;
    benchmark::DoNotOptimize(search.take(hits));
  }
}
void BM_SearchFiles_RecordsAlone(benchmark::State &state) { searchFiles(state, false); }
void BM_SearchFiles_WithMembers(benchmark::State &state) { searchFiles(state, true); }

}  // namespace

BENCHMARK(BM_Open_CatalogAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_CatalogWithMembers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_ThenFirstArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SideFile_MemchrFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchOpen_RecordsAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchOpen_WithMembers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchFiles_RecordsAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchFiles_WithMembers)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
