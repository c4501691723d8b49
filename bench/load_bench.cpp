// Loading a catalog of 80000 records against the floor of reading the same file and counting its
// lines with memchr, and the memory the loaded record table takes.
//
//   load_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "catalog/loader.h"
#include "catalog/records.h"

namespace {

using catalog::Records;
using catalog::RecordCount;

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

std::string randomName(std::mt19937 &rng, std::size_t minLength, std::size_t maxLength) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_- ";
  std::string name(minLength + rng() % (maxLength - minLength + 1), ' ');
  for (char &c : name) c = kLetters[rng() % (sizeof kLetters - 1)];
  name.front() = 'n';  // never empty-looking, never a leading blank
  return name;
}

// A catalog of exactly kRecords records, written once with a fixed seed so every run loads the
// same bytes: a random tree up to 30 levels deep, short names (at most 15 bytes as stored, the
// brackets of a directory included), sizes over the whole signed range.
const SyntheticCatalog &syntheticCatalog() {
  static const SyntheticCatalog catalog = [] {
    SyntheticCatalog made;
    made.path = (std::filesystem::temp_directory_path() / ("diskarta-load-bench-" + std::to_string(getpid()) + ".cd")).string();
    std::mt19937 rng(20240601);  // fixed seed for reproducibility
    std::string text;
    auto line = [&](const std::string &s) {
      text += s;
      text += "\r\n";
      ++made.lines;
    };
    auto entry = [&](bool directory) {
      line(directory ? randomName(rng, 4, 13) : randomName(rng, 5, 11) + ".txt");
      line(std::to_string(static_cast<std::int32_t>(rng())));
      auto below = [&](unsigned n) { return static_cast<unsigned>(rng() % n); };
      char date[40];
      std::snprintf(date, sizeof date, "%02u.%02u.%04u %02u:%02u:%02u", 1 + below(28), 1 + below(12), 1980 + below(40),
                    below(24), below(60), below(30) * 2);
      line(date);
      line(directory ? "d----" : (rng() % 4 == 0 ? " r---" : " -a--"));
    };
    line("Synthetic benchmark catalog");
    line("load_bench");
    std::int32_t reserved = 1;  // the root's end record
    int depth = 0;
    while (reserved < kRecords) {
      const unsigned roll = rng() % 100;
      if (depth > 0 && roll < 12) {  // close the innermost listing; its end record was reserved
        line("");
        --depth;
      } else if (kRecords - reserved >= 2 && roll < 30 && depth < 30) {
        entry(true);
        reserved += 2;  // the entry and the end record of its listing
        ++depth;
      } else {
        entry(false);
        reserved += 1;
      }
    }
    for (; depth >= 0; --depth) line("");
    std::ofstream(made.path, std::ios::binary) << text;
    g_catalogFile = made.path;
    return made;
  }();
  return catalog;
}

// The floor: the same file read in blocks of the loader's size, its lines counted with memchr.
std::size_t countLines(const std::string &path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  static std::vector<char> block(256 * 1024);
  std::size_t lines = 0;
  ssize_t got;
  while ((got = read(fd, block.data(), block.size())) > 0) {
    const char *p = block.data();
    const char *end = p + got;
    while (const void *lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
      ++lines;
      p = static_cast<const char *>(lf) + 1;
    }
  }
  close(fd);
  return lines;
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
  if (countLines(file.path) != file.lines) state.SkipWithError("wrong line count");
  for (auto _ : state) benchmark::DoNotOptimize(countLines(file.path));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(file.path)));
}

void BM_Load_By_LoadCatalog(benchmark::State &state) {
  const SyntheticCatalog &file = syntheticCatalog();
  if (!loadedTableIsRight(catalog::LoadCatalog(file.path))) state.SkipWithError("wrong table");
  for (auto _ : state) {
    catalog::LoadCatalog(file.path);
    benchmark::DoNotOptimize(RecordCount);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(file.path)));
}

// The memory of the table with the synthetic catalog loaded: the fixed records plus the heap that
// their names take, measured from an empty table.
void BM_Load_TableMemory(benchmark::State &state) {
  const SyntheticCatalog &file = syntheticCatalog();
  double heapBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (std::int32_t i = 1; i <= kRecords; ++i) std::string().swap(Records[i].Name);
    const std::size_t before = mallinfo2().uordblks;
    state.ResumeTiming();
    catalog::LoadCatalog(file.path);
    state.PauseTiming();
    heapBytes = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before);
    state.ResumeTiming();
  }
  const double tableBytes = static_cast<double>(sizeof(catalog::TRec)) * kRecords;
  state.counters["record_bytes"] = static_cast<double>(sizeof(catalog::TRec));
  state.counters["names_heap_MB"] = heapBytes / 1e6;
  state.counters["table_MB"] = (tableBytes + heapBytes) / 1e6;
}

BENCHMARK(BM_Load_By_MemchrLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_By_LoadCatalog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_TableMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
