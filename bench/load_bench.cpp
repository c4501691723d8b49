// Loading a realistic catalog of 80000 records (first load and reload) against the floor of
// reading the same file and counting its lines with memchr, and the memory the loaded table takes.
//
//   load_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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

std::string g_catalogFile;  // removed at exit; defined before its remover, so it outlives it

struct RemoveCatalogAtExit {
  ~RemoveCatalogAtExit() {
    std::error_code ignored;
    if (!g_catalogFile.empty()) std::filesystem::remove(g_catalogFile, ignored);
  }
} removeCatalogAtExit;

struct SyntheticCatalog {
  std::string path;
  std::size_t lines = 0;
};

// A realistic catalog of exactly kRecords records (photo, music and system folders, names of 20
// to 60 bytes, Czech letters, some in Windows-1250), written once with a fixed seed so every run
// loads the same bytes.
const SyntheticCatalog &syntheticCatalog() {
  static const SyntheticCatalog catalog = [] {
    SyntheticCatalog made;
    made.path =
        (std::filesystem::temp_directory_path() / ("diskarta-load-bench-" + std::to_string(getpid()) + ".cd")).string();
    const std::string text = bench::realisticCatalogText(kRecords);
    made.lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    std::ofstream(made.path, std::ios::binary) << text;
    g_catalogFile = made.path;
    return made;
  }();
  return catalog;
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

void BM_Load_By_MemchrLines(benchmark::State &state) {
  const SyntheticCatalog &file = syntheticCatalog();
  if (bench::countLines(file.path) != file.lines) state.SkipWithError("wrong line count");
  for (auto _ : state) benchmark::DoNotOptimize(bench::countLines(file.path));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(file.path)));
}

// A reload: the same catalog again, into the name buffer that the last load left.
void BM_Load_By_LoadCatalog(benchmark::State &state) {
  const SyntheticCatalog &file = syntheticCatalog();
  if (!loadedTableIsRight(catalog::LoadCatalog(file.path))) state.SkipWithError("wrong table");
  for (auto _ : state) {
    catalog::LoadCatalog(file.path);
    benchmark::DoNotOptimize(RecordCount);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(file.path)));
}

// Each iteration loads the catalog as the first load of a run does: into no name buffer.
void loadIntoNoNameBuffer(benchmark::State &state, const SyntheticCatalog &file) {
  for (auto _ : state) {
    state.PauseTiming();
    catalog::RecordNames.release();
    state.ResumeTiming();
    catalog::LoadCatalog(file.path);
    benchmark::DoNotOptimize(RecordCount);
  }
}

// The first load of a run: the name buffer does not exist yet.
void BM_Load_By_FirstLoadCatalog(benchmark::State &state) {
  const SyntheticCatalog &file = syntheticCatalog();
  loadIntoNoNameBuffer(state, file);
  if (!loadedTableIsRight(catalog::LoadCatalog(file.path))) state.SkipWithError("wrong table");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(file.path)));
}

// The memory of the table with the catalog loaded: the fixed records plus the name buffer as
// the load grew it from nothing (its whole capacity, used or not).
void BM_Load_TableMemory(benchmark::State &state) {
  loadIntoNoNameBuffer(state, syntheticCatalog());
  const double tableBytes = static_cast<double>(sizeof(catalog::TRec)) * kRecords;
  const double nameBytes = static_cast<double>(catalog::RecordNames.capacity());
  state.counters["record_bytes"] = static_cast<double>(sizeof(catalog::TRec));
  state.counters["names_MB"] = nameBytes / 1e6;
  state.counters["table_MB"] = (tableBytes + nameBytes) / 1e6;
}

BENCHMARK(BM_Load_By_MemchrLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_By_FirstLoadCatalog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_By_LoadCatalog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_TableMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
