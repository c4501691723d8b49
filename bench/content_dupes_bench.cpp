// Duplicates by content beside duplicates by name and size, over one shelf of 1000 realistic
// catalogs of 20000 records, each with its side file of checksums (every tenth catalog the
// backup of the disc before it, so of the same content). The floor reads every catalog and
// every side file once with as many threads; warm cache, in one run:
//
//   content_dupes_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/realistic_data.h"
#include "bench/scratch_dir.h"
#include "catalog/bit_mix.h"
#include "catalog/catalog_replay.h"
#include "catalog/checksum_file.h"
#include "catalog/duplicates.h"
#include "catalog/shelf.h"
#include "catalog/size_line.h"

namespace {

constexpr int kCatalogs = 1000;
constexpr std::int32_t kRecords = 20000;

// The checksums of a catalog's files, as a scan with checksums writes them: a file's content
// stands for its name and size, so that the same file on two discs has the same checksum.
class SumsOfFiles : public catalog::TreeSink {
 public:
  void entry(const catalog::TreeEntry &entry) override {
    if (entry.directory) return;
    catalog::FileChecksum sum;
    sum.path = std::string(entry.parentPath) + std::string(entry.name);
    for (char &c : sum.path)
      if (c == '\\') c = '/';
    sum.size = catalog::sizeFromLine(entry.sizeLine).value_or(0);
    std::uint64_t h = std::hash<std::string_view>{}(entry.name) ^ sum.size;
    for (std::size_t at = 0; at < sum.digest.size(); at += 8) {
      h = catalog::mixBits(h + at);
      std::memcpy(sum.digest.data() + at, &h, 8);
    }
    sums.push_back(std::move(sum));
  }
  void endListing() override {}
  std::vector<catalog::FileChecksum> sums;
};

struct ContentShelf {
  ScratchWorkingDirectory dir{"diskarta_content_dupes_bench"};
  std::vector<std::string> names = bench::writeShelfWithBackups(kCatalogs, kRecords);
  ContentShelf() {
    for (const std::string &name : names) {
      SumsOfFiles sums;
      catalog::replayCatalog(catalog::catalogFileName(name), sums);
      catalog::writeChecksumFile(catalog::checksumFileFor(name), sums.sums);
    }
  }
};

ContentShelf &shelf() {
  static ContentShelf s;
  return s;
}

void BM_ContentDupes_Floor_ReadCatalogsAndSums(benchmark::State &state) {
  const std::vector<std::string> &names = shelf().names;
  std::vector<std::string> paths;
  for (const std::string &name : names)
    paths.insert(paths.end(), {catalog::catalogFileName(name), catalog::checksumFileFor(name)});
  for (auto _ : state) state.counters["MB_read"] = double(bench::readFilesOnEveryCore(paths)) / 1e6;
}

double processCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void runDupes(benchmark::State &state, catalog::DuplicateKey key) {
  const std::vector<std::string> &names = shelf().names;
  std::size_t groups = 0, copies = 0, notCompared = 0;
  const double cpuBefore = processCpuSeconds();
  for (auto _ : state) {
    catalog::DuplicateQuery query;
    query.key = key;
    query.minSize = 0;
    const catalog::DuplicateResult result = catalog::findDuplicates(names, query);
    groups = result.groups.size();
    copies = result.copies;
    notCompared = result.catalogsNotCompared().size();
  }
  state.counters["groups"] = double(groups);
  state.counters["copies"] = double(copies);
  state.counters["not_compared"] = double(notCompared);
  // The work of every thread, which a loaded machine does not stretch as it stretches the time.
  state.counters["cpu_s_per_run"] = (processCpuSeconds() - cpuBefore) / double(state.iterations());
}

void BM_ContentDupes_NameSize(benchmark::State &state) { runDupes(state, catalog::DuplicateKey::kNameSize); }
void BM_ContentDupes_Content(benchmark::State &state) { runDupes(state, catalog::DuplicateKey::kContent); }

BENCHMARK(BM_ContentDupes_Floor_ReadCatalogsAndSums)->Unit(benchmark::kMillisecond)->Iterations(3);
// Each twice, in turns, so that a change of the machine's load shows.
BENCHMARK(BM_ContentDupes_NameSize)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ContentDupes_Content)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ContentDupes_NameSize)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ContentDupes_Content)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
