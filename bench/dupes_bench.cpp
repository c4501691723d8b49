// Duplicates over a shelf of 1000 realistic catalogs of 20000 records (20 M records): every
// catalog its own disc, and every tenth one the backup of the disc before it. Against the floor
// of reading every file once with the same number of threads, warm cache, in one run. Each
// benchmark reports the process's peak memory; run one at a time for its own figure:
//
//   dupes_bench --benchmark_filter=Floor
//   dupes_bench --benchmark_filter=MinimumSize0
//   dupes_bench --benchmark_filter=MinimumSize1MiB
// And two catalogs of a chain of folders, 16000 to 64000 deep, beside reading them (DeepChain).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/realistic_data.h"
#include "bench/scratch_dir.h"
#include "catalog/duplicates.h"
#include "catalog/shelf.h"

namespace {

constexpr int kCatalogs = 1000;
constexpr std::int32_t kRecords = 20000;

struct DupesShelf {
  ScratchWorkingDirectory dir{"diskarta_dupes_bench"};
  std::vector<std::string> names = bench::writeShelfWithBackups(kCatalogs, kRecords);
};

DupesShelf &shelf() {
  static DupesShelf s;
  return s;
}

double peakMegabytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

// The floor: every catalog read once into a buffer of the reader's block size, by as many
// threads as the search uses.
void BM_Dupes_Floor_ReadEveryFile(benchmark::State &state) {
  const std::vector<std::string> &names = shelf().names;
  std::vector<std::string> paths;
  for (const std::string &name : names) paths.push_back(catalog::catalogFileName(name));
  for (auto _ : state) state.counters["MB_read"] = double(bench::readFilesOnEveryCore(paths)) / 1e6;
  state.counters["peak_MB"] = peakMegabytes();
}

void runDupes(benchmark::State &state, std::uint32_t minSize) {
  const std::vector<std::string> &names = shelf().names;
  std::size_t groups = 0, copies = 0;
  for (auto _ : state) {
    catalog::DuplicateQuery query;
    query.minSize = minSize;
    const catalog::DuplicateResult result = catalog::findDuplicates(names, query);
    groups = result.groups.size();
    copies = result.copies;
  }
  state.counters["groups"] = double(groups);
  state.counters["copies"] = double(copies);
  state.counters["peak_MB"] = peakMegabytes();
}

void BM_Dupes_MinimumSize0(benchmark::State &state) { runDupes(state, 0); }
void BM_Dupes_MinimumSize1MiB(benchmark::State &state) { runDupes(state, 1u << 20); }

// Two catalogs of one chain of folders DEPTH deep (Czech names of about 40 bytes), a copy of
// 1 MiB at every hundredth level: the time and memory grow with the depth, not its square.
//   dupes_bench --benchmark_filter=DeepChain/64000
struct DeepChain {
  ScratchWorkingDirectory dir{"diskarta_dupes_deep"};
  explicit DeepChain(int depth) {
    std::string body = "hluboký\r\nJiří\r\n";
    for (int i = 0; i < depth; ++i) {
      body += "Záložní složka s dokumenty č. " + std::to_string(i) + "\r\n0\r\n1.1.2000 10:00:00\r\nd----\r\n";
      if (i % 100 == 0) body += "kopie " + std::to_string(i) + ".bin\r\n1048576\r\n1.1.2000 10:00:00\r\n -a--\r\n";
    }
    for (int i = 0; i <= depth; ++i) body += "\r\n";
    for (const char *name : {"Hluboký A", "Hluboký B"}) {
      std::FILE *file = std::fopen(catalog::catalogFileName(name).c_str(), "wb");
      if (file == nullptr || std::fwrite(body.data(), 1, body.size(), file) != body.size()) std::abort();
      std::fclose(file);
    }
  }
};

void BM_Dupes_DeepChain_Floor_ReadBoth(benchmark::State &state) {
  const DeepChain chain(int(state.range(0)));
  std::vector<char> block(256 * 1024);
  for (auto _ : state)
    for (const char *name : {"Hluboký A", "Hluboký B"}) {
      const int fd = ::open(catalog::catalogFileName(name).c_str(), O_RDONLY | O_CLOEXEC);
      for (ssize_t got; (got = ::read(fd, block.data(), block.size())) > 0;) benchmark::DoNotOptimize(got);
      ::close(fd);
    }
}

void BM_Dupes_DeepChain(benchmark::State &state) {
  const DeepChain chain(int(state.range(0)));
  std::size_t groups = 0;
  for (auto _ : state) groups = catalog::findDuplicates({"Hluboký A", "Hluboký B"}, {}, nullptr, 2).groups.size();
  state.counters["groups"] = double(groups);
  state.counters["peak_MB"] = peakMegabytes();
}

BENCHMARK(BM_Dupes_DeepChain_Floor_ReadBoth)->Arg(16000)->Arg(32000)->Arg(64000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dupes_DeepChain)->Arg(16000)->Arg(32000)->Arg(64000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Dupes_Floor_ReadEveryFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Dupes_MinimumSize0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Dupes_MinimumSize1MiB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
