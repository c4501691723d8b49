// diskarta-cli against its floors, whole processes, warm cache, in one run:
//  - find over 1000 realistic catalogs of 20000 records with a pattern that matches nothing,
//    against the dialog's all-catalog search (catalog::ShelfSearch) over the same shelf, and
//    against `cat` of the same files into /dev/null with as many parallel processes as find
//    has threads (xargs -P);
//  - the time from start to the first line out when the first catalog of the shelf has a hit;
//  - start to exit of `diskarta-cli --version` against /bin/true, and of `list` on a shelf of one
//    catalog against `--version`: the start-up that sorting the shelf adds.
//
//   cli_find_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//   cli_find_bench --write-shelf DIR   writes the shelf into DIR and exits
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/realistic_data.h"
#include "bench/run_quietly.h"
#include "bench/scratch_dir.h"
#include "catalog/name_encoding.h"
#include "catalog/record_reader.h"
#include "catalog/shelf.h"
#include "catalog/shelf_order.h"
#include "catalog/shelf_search.h"

extern char **environ;

namespace {

constexpr int kCatalogs = 1000;
constexpr std::int32_t kRecords = 20000;
constexpr const char *kNoMatch = "žádné takové jméno qq";

struct Shelf {
  ScratchWorkingDirectory dir{"diskarta_cli_bench"};
  bool written = bench::writeShelf(".", kCatalogs, kRecords).size() == std::size_t(kCatalogs);
  std::vector<std::string> names = catalog::shelfCatalogNames();
};

Shelf &shelf() {
  static Shelf s;
  return s;
}

unsigned threads() { return std::max(1u, std::thread::hardware_concurrency()); }

int run(const std::vector<std::string> &arguments) { return bench::runQuietly(arguments, true); }

void BM_FindNothing_By_Cli(benchmark::State &state) {
  if (!shelf().written) state.SkipWithError("the shelf could not be written");
  for (auto _ : state)
    if (run({DISKARTA_CLI, "find", kNoMatch}) != 1) state.SkipWithError("find did not end with status 1");
}

// The letter rules side by side (full Unicode folding, the default, beside the window's a to z
// and an ICU expression): one pattern that no catalog file holds, and one of Czech letters only,
// which no file can be passed over for, so that every name is tested.
void BM_FindRule_By_Cli(benchmark::State &state, std::vector<std::string> options, const char *pattern, int status) {
  if (!shelf().written) state.SkipWithError("the shelf could not be written");
  std::vector<std::string> arguments = {DISKARTA_CLI, "find"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back(pattern);
  for (auto _ : state)
    if (run(arguments) != status) state.SkipWithError("find ended with another status");
}

void BM_FindNothing_By_DialogShelfSearch(benchmark::State &state) {
  if (!shelf().written) state.SkipWithError("the shelf could not be written");
  for (auto _ : state) {
    catalog::ShelfSearch search(shelf().names, kNoMatch, 30000, threads());
    search.wait();
    std::vector<catalog::ShelfHit> hits;
    if (search.take(hits).hits != 0) state.SkipWithError("the dialog's search found something");
  }
}

// The floor: every catalog file read by cat, in as many processes at once as find has threads.
void BM_FindNothing_By_ParallelCat(benchmark::State &state) {
  if (!shelf().written) state.SkipWithError("the shelf could not be written");
  const std::string command = "printf '%s\\0' *.cd | xargs -0 -P " + std::to_string(threads()) + " -n " +
                              std::to_string(kCatalogs / threads() + 1) + " cat";
  for (auto _ : state)
    if (run({"sh", "-c", command}) != 0) state.SkipWithError("cat failed");
}

// The floor of a count of many hits: one grep counting the lines of the shelf that hold the
// ending, without regard to case (into a pipe: GNU grep stops at the first hit when its output is
// /dev/null).
void BM_CountJpg_By_Grep(benchmark::State &state) {
  if (!shelf().written) state.SkipWithError("the shelf could not be written");
  for (auto _ : state)
    if (run({"sh", "-c", "grep -c -i -F .jpg -- *.cd | cat"}) != 0) state.SkipWithError("grep failed");
}

// A name of the first catalog in shelf order, as typed: its first entry's name.
std::string firstCatalogName() {
  catalog::RecordReader reader;
  reader.open(catalog::catalogFileName(shelf().names.front()));
  catalog::CatalogRecord record;
  reader.next(record);
  return catalog::displayUtf8(record.name);
}

void BM_FirstLineOut_By_Cli(benchmark::State &state) {
  if (!shelf().written) state.SkipWithError("the shelf could not be written");
  const std::string pattern = firstCatalogName();
  for (auto _ : state) {
    int out[2];
    if (::pipe(out) != 0) state.SkipWithError("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const char *argv[] = {DISKARTA_CLI, "find", pattern.c_str(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    posix_spawn(&pid, DISKARTA_CLI, &actions, nullptr, const_cast<char **>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') {
    }
    const auto end = std::chrono::steady_clock::now();
    if (c != '\n') state.SkipWithError("no line came");
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    ::close(out[0]);  // the rest of the search ends at its next write
    ::waitpid(pid, nullptr, 0);
  }
}

void BM_Version_By_Cli(benchmark::State &state) {
  for (auto _ : state)
    if (run({DISKARTA_CLI, "--version"}) != 0) state.SkipWithError("--version failed");
}

// The shelf of one catalog, in a folder beside the big shelf's catalogs.
const char *oneCatalogShelf() {
  static const bool written = [] {
    if (!shelf().written) return false;  // its scratch folder is the working one
    ::mkdir("one", 0755);
    return bench::writeShelf("one", 1, kRecords).size() == 1;
  }();
  return written ? "one" : nullptr;
}

void BM_ListOneCatalog_By_Cli(benchmark::State &state) {
  const char *dir = oneCatalogShelf();
  if (!dir) state.SkipWithError("the shelf could not be written");
  for (auto _ : state)
    if (run({DISKARTA_CLI, "-C", dir, "list"}) != 0) state.SkipWithError("list failed");
}

void BM_Version_By_BinTrue(benchmark::State &state) {
  for (auto _ : state)
    if (run({"/bin/true"}) != 0) state.SkipWithError("/bin/true failed");
}

BENCHMARK(BM_FindNothing_By_Cli)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FindRule_By_Cli, nothing_ascii_case, {"--ascii-case"}, kNoMatch, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FindRule_By_Cli, nothing_regex, {"-r"}, kNoMatch, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FindRule_By_Cli, czech_unicode_case, {"-c"}, "ů*ř", 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FindRule_By_Cli, czech_ascii_case, {"-c", "--ascii-case"}, "ů*ř", 0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FindRule_By_Cli, czech_regex, {"-c", "-r"}, "ů.*ř|ř.*ů", 0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The pattern's text stands in every catalog (as dates), so that no catalog can be passed over.
BENCHMARK_CAPTURE(BM_FindRule_By_Cli, nothing_text_in_catalogs, {}, "*.6.2008*", 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FindRule_By_Cli, count_jpg, {"-c"}, "*.jpg", 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CountJpg_By_Grep)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindNothing_By_DialogShelfSearch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindNothing_By_ParallelCat)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstLineOut_By_Cli)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Version_By_Cli)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ListOneCatalog_By_Cli)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Version_By_BinTrue)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  // The same shelf in a folder of its own, for timing single commands beside their floors.
  if (argc == 3 && std::string(argv[1]) == "--write-shelf")
    return bench::writeShelf(argv[2], kCatalogs, kRecords).size() == std::size_t(kCatalogs) ? 0 : 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
