// ncdu's JSON both ways: a realistic catalog of 80000 records exported (against the floor of
// reading the same catalog and counting its lines with memchr), and a realistic ncdu export of
// 1 000 000 entries imported into a catalog.
//
//   ncdu_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//   ncdu_bench --write-import-input=FILE   writes the 1 000 000-entry export and exits, for
//                                           /usr/bin/time -v diskarta-cli import --name X FILE
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/memchr_floor.h"
#include "bench/realistic_data.h"
#include "bench/scratch_dir.h"
#include "catalog/export_catalog.h"
#include "catalog/import_ncdu.h"
#include "catalog/record_reader.h"
#include "catalog/records.h"
#include "catalog/text_fields.h"

namespace {

constexpr std::int32_t kExportRecords = catalog::kRecordCapacity;
constexpr std::int32_t kImportEntries = 1000000;

// Counts the bytes an export makes and keeps none: the export's own work, no disk.
class CountingSink : public platform::ByteSink {
 public:
  void write(std::string_view bytes) override { m_bytes += bytes.size(); }
  void finish() override {}
  std::size_t bytes() const { return m_bytes; }

 private:
  std::size_t m_bytes = 0;
};

ScratchWorkingDirectory &scratch() {
  static ScratchWorkingDirectory dir("diskarta-ncdu-bench");
  return dir;
}

// The catalog "Export" in the scratch directory, written once.
const std::string &exportCatalogFile() {
  static const std::string file = [] {
    scratch();
    std::ofstream("Export.cd", std::ios::binary) << bench::realisticCatalogText(kExportRecords);
    return std::string("Export.cd");
  }();
  return file;
}

// ncdu's JSON of a realistic tree, as ncdu -e writes it: one item a line, names as their bytes.
std::string ncduExportText(std::int32_t entries) {
  const std::vector<bench::RealisticEntry> tree = bench::realisticTreeOfEntries(entries);
  std::string json = "[1,2,{\"progname\":\"ncdu\",\"progver\":\"1.18\",\"timestamp\":1700000000},\n";
  json += "[{\"name\":\"/srv/data\",\"asize\":4096,\"dsize\":4096,\"dev\":2049,\"mode\":16877,\"mtime\":1700000000}";
  int depth = 0;
  for (const bench::RealisticEntry &e : tree) {
    for (; depth > e.depth; --depth) json += ']';
    json += ",\n";
    if (e.directory) json += '[';
    json += "{\"name\":" + catalog::jsonString(e.name);
    const std::int64_t size = e.directory ? 4096 : e.size;
    json += ",\"asize\":" + std::to_string(size) + ",\"dsize\":" + std::to_string((size + 4095) / 4096 * 4096);
    json += ",\"uid\":1000,\"gid\":1000,\"mode\":" + std::string(e.directory  ? "16877"
                                                                 : e.readOnly ? "33060"
                                                                              : "33188");
    json += ",\"mtime\":" + std::to_string(e.mtime) + "}";
    if (e.directory) ++depth;
  }
  for (; depth >= 0; --depth) json += ']';
  return json + "]\n";
}

const std::string &importInputFile() {
  static const std::string file = [] {
    scratch();
    std::ofstream("import.json", std::ios::binary) << ncduExportText(kImportEntries);
    return std::string("import.json");
  }();
  return file;
}

void BM_Export_By_MemchrLines(benchmark::State &state) {
  const std::string &file = exportCatalogFile();
  for (auto _ : state) benchmark::DoNotOptimize(bench::countLines(file));
}

// The catalog's records read and nothing written: the part of an export that every format shares.
void BM_Export_ReadRecordsOnly(benchmark::State &state) {
  const std::string &file = exportCatalogFile();
  catalog::RecordReader reader;
  catalog::CatalogRecord record;
  for (auto _ : state) {
    reader.open(file);
    std::size_t records = 0;
    while (reader.next(record)) ++records;
    benchmark::DoNotOptimize(records);
  }
}

void BM_Export_Ncdu(benchmark::State &state) {
  exportCatalogFile();
  std::size_t bytes = 0;
  for (auto _ : state) {
    CountingSink sink;
    catalog::exportCatalog("Export", catalog::ExportFormat::kNcdu, sink, {1});
    bytes = sink.bytes();
  }
  state.counters["json_MB"] = static_cast<double>(bytes) / 1e6;
}

// The same into a file through the safe replacement, its flush to the disk included.
void BM_Export_NcduToFile(benchmark::State &state) {
  exportCatalogFile();
  for (auto _ : state) catalog::exportCatalogToFile("Export", catalog::ExportFormat::kNcdu, "export.json", {1});
}

void BM_Import_Ncdu(benchmark::State &state) {
  const std::string &file = importInputFile();
  std::uint64_t entries = 0;
  for (auto _ : state) entries = catalog::importNcdu(file, "Imported", std::nullopt, "").entries;
  if (entries < kImportEntries) state.SkipWithError("too few entries imported");
  state.counters["entries"] = static_cast<double>(entries);
}

BENCHMARK(BM_Export_By_MemchrLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export_ReadRecordsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export_Ncdu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export_NcduToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import_Ncdu)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv) {
  constexpr const char kWrite[] = "--write-import-input=";
  if (argc == 2 && std::strncmp(argv[1], kWrite, sizeof kWrite - 1) == 0) {
    std::ofstream(argv[1] + sizeof kWrite - 1, std::ios::binary) << ncduExportText(kImportEntries);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
