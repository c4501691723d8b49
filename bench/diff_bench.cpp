// Comparing two versions of a realistic catalog, 5 % of whose files changed (sizes, dates,
// removed, added, moved), against the floor of reading both files and finding their lines with
// memchr. Two sizes: a full table (80000 records) and a million records. And a folder of 160000
// to 640000 files of one name, whose time must grow with their count, not its square.
//
//   diff_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//   diff_bench --write-pair RECORDS DIR   writes DIR/old.cd and DIR/new.cd (for whole-process
//                                         figures: /usr/bin/time -v diskarta-cli diff ...)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/memchr_floor.h"
#include "bench/realistic_data.h"
#include "catalog/catalog_diff.h"
#include "catalog/catalog_update.h"
#include "catalog/catalog_writer.h"
#include "catalog/scanner.h"

namespace {

struct Pair {
  std::string oldFile, newFile;
};

// The new version: of every hundred files, two grow, one gets a later date, one is gone, one is
// renamed and one new file appears.
std::vector<bench::RealisticEntry> changedTree(const std::vector<bench::RealisticEntry> &tree) {
  std::vector<bench::RealisticEntry> changed;
  changed.reserve(tree.size() + tree.size() / 100);
  int files = 0;
  for (const bench::RealisticEntry &e : tree) {
    if (e.directory) {
      changed.push_back(e);
      continue;
    }
    const int place = ++files % 100;
    if (place == 3) continue;  // removed
    changed.push_back(e);
    if (place == 1 || place == 2) changed.back().size += 1000;
    if (place == 5) changed.back().mtime += 86400;
    if (place == 6) changed.back().name = "jiný " + e.name;  // renamed: removed and added
    if (place == 4) {
      changed.push_back(e);
      changed.back().name = "nový " + e.name;  // added
    }
  }
  return changed;
}

bool writeText(const std::string &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return bool(out);
}

bool writePair(std::int32_t records, const std::string &dir, Pair &pair) {
  pair = {dir + "/old.cd", dir + "/new.cd"};
  const std::vector<bench::RealisticEntry> tree = bench::realisticTree(records);
  return writeText(pair.oldFile, bench::catalogText(tree, "Záloha", "Jiří")) &&
         writeText(pair.newFile, bench::catalogText(changedTree(tree), "Záloha", "Jiří"));
}

const Pair &pairOf(std::int32_t records) {
  static std::map<std::int32_t, Pair> pairs;
  auto found = pairs.find(records);
  if (found != pairs.end()) return found->second;
  const std::string dir = (std::filesystem::temp_directory_path() /
                           ("diskarta-diff-bench-" + std::to_string(getpid()) + "-" + std::to_string(records)))
                              .string();
  std::filesystem::create_directories(dir);
  Pair &pair = pairs[records];
  if (!writePair(records, dir, pair)) std::perror(dir.c_str());
  return pair;
}

struct RemovePairsAtExit {
  ~RemovePairsAtExit() {
    std::error_code ignored;
    for (const auto &entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ignored))
      if (entry.path().filename().string().starts_with("diskarta-diff-bench-" + std::to_string(getpid())))
        std::filesystem::remove_all(entry.path(), ignored);
  }
} removePairsAtExit;

void BM_Diff_Floor_ReadMemchrBoth(benchmark::State &state) {
  const Pair &pair = pairOf(static_cast<std::int32_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(bench::countLines(pair.oldFile) + bench::countLines(pair.newFile));
}

void BM_Diff_CatalogFiles(benchmark::State &state) {
  const Pair &pair = pairOf(static_cast<std::int32_t>(state.range(0)));
  const platform::DateParser dates(platform::LocaleFormats{"%d.%m.%Y", "%H:%M:%S"});
  std::size_t changes = 0;
  for (auto _ : state) {
    const catalog::CatalogDiff diff = catalog::diffCatalogFiles(pair.oldFile, pair.newFile, dates);
    changes = diff.changes.size();
    benchmark::DoNotOptimize(changes);
  }
  state.counters["changes"] = static_cast<double>(changes);
}

// A realistic tree on disk of 60000 entries, and a catalog of it beside it.
const std::string &scanTree() {
  static const std::string root = [] {
    const std::string base =
        (std::filesystem::temp_directory_path() / ("diskarta-diff-bench-" + std::to_string(getpid()) + "-tree"))
            .string();
    std::filesystem::create_directories(base + "/disc");
    if (!bench::writeTree(base + "/disc", bench::realisticTreeOfEntries(60000))) std::perror(base.c_str());
    return base;
  }();
  return root;
}

// The update's own cost beside the scan: the same tree read into a new catalog, and read anew
// into an existing one (scan, comparison, backup).
void BM_Update_By_Scan(benchmark::State &state) {
  const std::string &base = scanTree();
  for (auto _ : state)
    catalog::writeCatalogFile(base + "/scan", "d", "o",
                              [&](catalog::TreeSink &out) { return catalog::ScanDirectory(base + "/disc", out); });
}

void BM_Update_By_UpdateCatalog(benchmark::State &state) {
  const std::string &base = scanTree();
  catalog::writeCatalogFile(base + "/update", "d", "o",
                            [&](catalog::TreeSink &out) { return catalog::ScanDirectory(base + "/disc", out); });
  for (auto _ : state)
    catalog::updateCatalog(
        base + "/update", "d", "o",
        [&](catalog::TreeSink &out) { return catalog::ScanDirectory(base + "/disc", out); }, [] { return true; });
}

// A folder of files that all bear one name, as names the scan mapped to "?" do: each version
// written once per count, of every hundred sizes one changed in the new one.
const Pair &sameNamePairOf(std::int32_t files) {
  static std::map<std::int32_t, Pair> pairs;
  auto found = pairs.find(files);
  if (found != pairs.end()) return found->second;
  const std::string dir = (std::filesystem::temp_directory_path() /
                           ("diskarta-diff-bench-" + std::to_string(getpid()) + "-same-" + std::to_string(files)))
                              .string();
  std::filesystem::create_directories(dir);
  Pair &pair = pairs[files];
  pair = {dir + "/old.cd", dir + "/new.cd"};
  std::string before = "d\r\no\r\n", after = before;
  for (std::int32_t i = 0; i < files; ++i) {
    const std::string entry = "?\r\n" + std::to_string(i) + "\r\n1.1.2020 10:00:00\r\n -a--\r\n";
    before += entry;
    after += i % 100 == 0 ? "?\r\n" + std::to_string(i + files) + "\r\n1.1.2020 10:00:00\r\n -a--\r\n" : entry;
  }
  if (!writeText(pair.oldFile, before + "\r\n") || !writeText(pair.newFile, after + "\r\n")) std::perror(dir.c_str());
  return pair;
}

void BM_Diff_SameName_Floor_ReadMemchrBoth(benchmark::State &state) {
  const Pair &pair = sameNamePairOf(static_cast<std::int32_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(bench::countLines(pair.oldFile) + bench::countLines(pair.newFile));
}

// Time stays linear in the files of one name: 2x and 4x of them take about 2x and 4x.
void BM_Diff_SameName_CatalogFiles(benchmark::State &state) {
  const Pair &pair = sameNamePairOf(static_cast<std::int32_t>(state.range(0)));
  const platform::DateParser dates(platform::LocaleFormats{"%d.%m.%Y", "%H:%M:%S"});
  std::size_t changes = 0;
  for (auto _ : state) {
    changes = catalog::diffCatalogFiles(pair.oldFile, pair.newFile, dates).changes.size();
    benchmark::DoNotOptimize(changes);
  }
  state.counters["changes"] = static_cast<double>(changes);
}

BENCHMARK(BM_Diff_SameName_Floor_ReadMemchrBoth)->Arg(160000)->Arg(320000)->Arg(640000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Diff_SameName_CatalogFiles)->Arg(160000)->Arg(320000)->Arg(640000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Update_By_Scan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Update_By_UpdateCatalog)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Diff_Floor_ReadMemchrBoth)->Arg(80000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Diff_CatalogFiles)->Arg(80000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  if (argc == 4 && std::string(argv[1]) == "--write-pair") {
    Pair pair;
    return writePair(std::stoi(argv[2]), argv[3], pair) ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
