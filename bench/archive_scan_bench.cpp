// What listing a disc's archives adds to its scan, whole processes, warm cache, in one run:
//  - `diskarta-cli scan` of a realistic tree of 60000 entries among which lie 2000 zip archives of
//    50 members each (long Czech names), with the listing and with --no-archives;
//  - the listing of those 2000 zips against `bsdtar -tf` over each in turn;
//  - one zip of 100000 members scanned alone against `bsdtar -tf` of it.
// The zips are written here through libarchive, stored members of a few hundred bytes.
//
//   archive_scan_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/realistic_data.h"
#include "bench/run_quietly.h"
#include "bench/scratch_dir.h"

extern char **environ;

namespace {

constexpr int kTreeEntries = 60'000;
constexpr int kArchives = 2000;
constexpr int kMembers = 50;
constexpr int kBigMembers = 100'000;

bool writeZip(const std::string &path, int members, std::uint32_t seed) {
  struct archive *a = archive_write_new();
  archive_write_set_format_zip(a);
  archive_write_set_options(a, "zip:compression=store");
  if (archive_write_open_filename(a, path.c_str()) != ARCHIVE_OK) return false;
  const std::string content(300, 'x');
  struct archive_entry *entry = archive_entry_new();
  for (int i = 0; i < members; ++i) {
    archive_entry_clear(entry);
    const std::string name = "složka " + std::to_string(i % 7) + "/" + bench::realisticName(seed + i) + ".jpg";
    archive_entry_set_pathname_utf8(entry, name.c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, la_int64_t(content.size()));
    archive_entry_set_mtime(entry, 1262304000 + i * 60, 0);
    archive_write_header(a, entry);
    archive_write_data(a, content.data(), content.size());
  }
  archive_entry_free(entry);
  return archive_write_free(a) == ARCHIVE_OK;
}

struct Disc {
  ScratchWorkingDirectory dir{"diskarta_archive_bench"};
  std::vector<std::string> zips;  // every zip of the tree, for bsdtar
  bool written = make();

  bool make() {
    ::mkdir("tree", 0755);
    const std::vector<bench::RealisticEntry> tree = bench::realisticTreeOfEntries(kTreeEntries);
    if (!bench::writeTree("tree", tree)) return false;
    // The archives go into the folders of the tree, one in every few.
    std::vector<std::string> folders{"tree"}, path{"tree"};
    for (const bench::RealisticEntry &entry : tree) {
      path.resize(std::size_t(entry.depth) + 1);
      if (entry.directory) {
        path.push_back(path.back() + "/" + entry.name);
        folders.push_back(path.back());
      }
    }
    for (int i = 0; i < kArchives; ++i) {
      zips.push_back(folders[std::size_t(i) * 7919 % folders.size()] + "/archiv " + std::to_string(i) + ".zip");
      if (!writeZip(zips.back(), kMembers, std::uint32_t(i) * 131)) return false;
    }
    ::mkdir("big", 0755);
    return writeZip("big/velký archiv.zip", kBigMembers, 7);
  }
};

Disc &disc() {
  static Disc d;
  return d;
}

int run(const std::vector<std::string> &arguments) { return bench::runQuietly(arguments, false); }

void scanBench(benchmark::State &state, const std::vector<std::string> &arguments) {
  if (!disc().written) state.SkipWithError("the disc could not be written");
  for (auto _ : state)
    if (run(arguments) != 0) state.SkipWithError("scan failed");
}

void BM_TreeScan_WithArchives(benchmark::State &state) { scanBench(state, {DISKARTA_CLI, "scan", "K", "tree"}); }
void BM_TreeScan_NoArchives(benchmark::State &state) {
  scanBench(state, {DISKARTA_CLI, "scan", "--no-archives", "K", "tree"});
}
void BM_BigZip_By_Scan(benchmark::State &state) { scanBench(state, {DISKARTA_CLI, "scan", "B", "big"}); }
void BM_BigZip_By_Bsdtar(benchmark::State &state) {
  scanBench(state, {"bsdtar", "-tf", "big/velký archiv.zip"});
}

// The floor of the listing alone: bsdtar over every zip of the tree, one after another.
void BM_TreeZips_By_Bsdtar(benchmark::State &state) {
  if (!disc().written) state.SkipWithError("the disc could not be written");
  std::string list;
  for (const std::string &zip : disc().zips) list += zip + '\n';
  const std::string command = "tr '\\n' '\\0' | xargs -0 -n 1 bsdtar -tf";
  for (auto _ : state) {
    FILE *pipe = ::popen((command + " >/dev/null").c_str(), "w");
    std::fwrite(list.data(), 1, list.size(), pipe);
    if (::pclose(pipe) != 0) state.SkipWithError("bsdtar failed");
  }
}

BENCHMARK(BM_TreeScan_WithArchives)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TreeScan_NoArchives)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TreeZips_By_Bsdtar)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BigZip_By_Scan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BigZip_By_Bsdtar)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
