// Loading a realistic catalog of 80000 records against the floor of reading the same file and
// counting its lines with memchr, on two kinds of disc (the argument): 0, photo, music and system
// folders with names of 20 to 60 bytes; 1, archives of long names (30 to 80 bytes) five or six
// folders deep. Measured are the first load of a run, in a fresh process of its own (this program
// started again with --load-once or --read-once: the time is taken inside it, from the start of the
// load or the read to its end, so that the start of a process counts for neither), a reload into
// the table that a load left, and the memory of the loaded table.
//
//   load_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//   load_bench --write-catalog 1 FILE; then time `load_bench --load-once FILE` against
//   `load_bench --read-once FILE`, each a whole process
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/memchr_floor.h"
#include "bench/realistic_data.h"
#include "catalog/loader.h"
#include "catalog/record_names.h"
#include "catalog/records.h"

namespace {

using catalog::RecordCount;
using catalog::Records;

constexpr std::int32_t kRecords = catalog::kRecordCapacity;
const bench::Disc kDiscs[] = {bench::Disc::ShortNames, bench::Disc::LongNames};

std::string g_self;  // this program, started again for each first load

struct SyntheticCatalog {
  std::string path;
  std::size_t lines = 0;
  std::size_t nameBytes = 0;  // the names as the table keeps them, directories' brackets included
  ~SyntheticCatalog() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove(path, ignored);
  }
};

std::string catalogText(int disc) { return bench::realisticCatalogText(kRecords, 20240601, kDiscs[disc]); }

// A realistic catalog of exactly kRecords records of the benchmark's kind, written once with a
// fixed seed so every run loads the same bytes.
const SyntheticCatalog &syntheticCatalog(const benchmark::State &state) {
  static SyntheticCatalog catalogs[2];
  SyntheticCatalog &made = catalogs[state.range(0)];
  if (made.path.empty()) {
    made.path = (std::filesystem::temp_directory_path() /
                 ("diskarta-load-bench-" + std::to_string(getpid()) + "-" + std::to_string(state.range(0)) + ".cd"))
                    .string();
    const std::string text = catalogText(int(state.range(0)));
    made.lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    for (const bench::RealisticEntry &entry : bench::realisticTree(kRecords, 20240601, kDiscs[state.range(0)]))
      made.nameBytes += entry.name.size() + (entry.directory ? 2 : 0);
    std::ofstream(made.path, std::ios::binary) << text;
  }
  return made;
}

// The loaded table is right: full, not cut, every entry's Next past itself, the root's entries
// chained by Next up to the root's end record at the last index.
bool loadedTableIsRight(const catalog::LoadOutcome &outcome) {
  if (outcome.truncated || RecordCount != kRecords || !catalog::isEndRecord(Records[RecordCount])) return false;
  for (std::int32_t i = 1; i <= RecordCount; ++i) {
    if (!catalog::isEndRecord(Records[i]) && Records[i].Next <= i) return false;
  }
  std::int32_t i = 1;
  while (i < RecordCount && !catalog::isEndRecord(Records[i])) i = Records[i].Next;
  return i == RecordCount;
}

// What a fresh process of this program reports: the seconds of its one load or read, and after
// a load the bytes of the name buffer; nothing when it failed.
struct FreshRun {
  double seconds = -1;
  double nameCapacity = 0;
};

FreshRun runFresh(const char *mode, const std::string &path) {
  const std::string command = "'" + g_self + "' " + mode + " '" + path + "'";
  FreshRun run;
  if (std::FILE *child = ::popen(command.c_str(), "r")) {
    if (std::fscanf(child, "%lf %lf", &run.seconds, &run.nameCapacity) < 1) run.seconds = -1;
    if (::pclose(child) != 0) run.seconds = -1;
  }
  return run;
}

void runFreshProcesses(benchmark::State &state, const char *mode) {
  const SyntheticCatalog &file = syntheticCatalog(state);
  for (auto _ : state) {
    const FreshRun run = runFresh(mode, file.path);
    if (run.seconds < 0) {
      state.SkipWithError("the fresh process failed");
      break;
    }
    state.SetIterationTime(run.seconds);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(file.path)));
}

void BM_FirstRead_By_MemchrLines(benchmark::State &state) { runFreshProcesses(state, "--read-once"); }
void BM_FirstLoad_By_LoadCatalog(benchmark::State &state) { runFreshProcesses(state, "--load-once"); }

void BM_Reread_By_MemchrLines(benchmark::State &state) {
  const SyntheticCatalog &file = syntheticCatalog(state);
  if (bench::countLines(file.path) != file.lines) state.SkipWithError("wrong line count");
  for (auto _ : state) benchmark::DoNotOptimize(bench::countLines(file.path));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(file.path)));
}

// A reload: the same catalog again, into the name buffer that the last load left.
void BM_Reload_By_LoadCatalog(benchmark::State &state) {
  const SyntheticCatalog &file = syntheticCatalog(state);
  if (!loadedTableIsRight(catalog::LoadCatalog(file.path))) state.SkipWithError("wrong table");
  for (auto _ : state) {
    catalog::LoadCatalog(file.path);
    benchmark::DoNotOptimize(RecordCount);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(file.path)));
}

// The memory of the table after the first load of a run: the fixed records plus the name
// buffer's whole capacity, used or not, beside the bytes of the names themselves.
void BM_Load_TableMemory(benchmark::State &state) {
  const SyntheticCatalog &file = syntheticCatalog(state);
  FreshRun run;
  for (auto _ : state) run = runFresh("--load-once", file.path);
  if (run.seconds < 0) state.SkipWithError("the fresh process failed");
  const double tableBytes = static_cast<double>(sizeof(catalog::TRec)) * kRecords;
  state.counters["record_bytes"] = static_cast<double>(sizeof(catalog::TRec));
  state.counters["names_MB"] = static_cast<double>(file.nameBytes) / 1e6;
  state.counters["name_buffer_MB"] = run.nameCapacity / 1e6;
  state.counters["table_MB"] = (tableBytes + run.nameCapacity) / 1e6;
  // The target: 52 bytes a record plus the names, and 5 % more.
  state.counters["table_vs_target"] =
      (tableBytes + run.nameCapacity) / ((52.0 * kRecords + double(file.nameBytes)) * 1.05);
}

BENCHMARK(BM_FirstRead_By_MemchrLines)->Unit(benchmark::kMillisecond)->UseManualTime()->Arg(0)->Arg(1);
BENCHMARK(BM_FirstLoad_By_LoadCatalog)->Unit(benchmark::kMillisecond)->UseManualTime()->Arg(0)->Arg(1);
BENCHMARK(BM_Reread_By_MemchrLines)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_Reload_By_LoadCatalog)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_Load_TableMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(1);

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// The modes of a fresh process: one load or one read of FILE, printing its seconds (and after a
// load the name buffer's bytes); and writing a catalog of either kind for timing from outside.
int main(int argc, char **argv) {
  g_self = std::filesystem::canonical("/proc/self/exe").string();
  if (argc == 3 && std::strcmp(argv[1], "--load-once") == 0) {
    const auto start = std::chrono::steady_clock::now();
    const catalog::LoadOutcome outcome = catalog::LoadCatalog(argv[2]);
    const double seconds = secondsSince(start);
    if (!loadedTableIsRight(outcome)) return 1;
    std::printf("%.9f %zu\n", seconds, catalog::RecordNames.capacity());
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--read-once") == 0) {
    const auto start = std::chrono::steady_clock::now();
    const std::size_t lines = bench::countLines(argv[2]);
    const double seconds = secondsSince(start);
    std::printf("%.9f\n", seconds);
    return lines > 0 ? 0 : 1;
  }
  if (argc == 4 && std::strcmp(argv[1], "--write-catalog") == 0) {
    std::ofstream(argv[3], std::ios::binary) << catalogText(std::atoi(argv[2]) != 0 ? 1 : 0);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
