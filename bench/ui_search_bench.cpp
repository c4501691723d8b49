// The search command of the search dialog over a full 80000-record catalog, against the bare
// walk of the catalog core over the same records.
//
//   ui_search_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include "controls/text_lines_view.h"
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Unit1/main_window.h"
#include "Unit1/startup.h"
#include "Unit6/search_dialog.h"
#include "catalog/records.h"
#include "catalog/search.h"
#include "catalog/search_walk.h"
#include "controls/list_control.h"

namespace {

constexpr int kTopDirectories = 200;
constexpr int kFilesPerTop = 30;
constexpr int kSubdirectories = 6;
constexpr int kFilesPerSub = 59;
constexpr int kRootFiles = 399;
// 200 * (1 + 30 + 6 * (1 + 59 + 1) + 1) + 399 + 1: the whole table.
constexpr std::int32_t kRecords = 80000;
constexpr int kLimit = 30000;

// A catalog of the table's full size: 200 directories in the root, each with 30 files and six
// subdirectories of 59 files, then 399 files in the root. Fixed seed.
void writeSyntheticCatalog(const std::string &fileName) {
  std::mt19937 random(1234);
  const char *const extensions[] = {"txt", "doc", "jpg", "zip", "exe", "dat", "mp3", "htm"};
  std::ofstream out(fileName, std::ios::binary);
  int serial = 0;
  const auto line = [&](const std::string &text) { out << text << "\r\n"; };
  const auto file = [&] {
    line("soubor" + std::to_string(serial++) + "." + extensions[random() % 8]);
    line(std::to_string(random() % 1000000));
    line("24.12.1999 13:45:02");
    line(" -a--");
  };
  const auto directory = [&](const std::string &name) {
    line(name);
    line("0");
    line("1.1.2000");
    line("d----");
  };
  line("Syntetický katalog");
  line("Benchmark");
  for (int top = 0; top < kTopDirectories; ++top) {
    directory("ADRESAR" + std::to_string(top));
    for (int i = 0; i < kFilesPerTop; ++i) file();
    for (int sub = 0; sub < kSubdirectories; ++sub) {
      directory("PODADRESAR" + std::to_string(sub));
      for (int i = 0; i < kFilesPerSub; ++i) file();
      line("");
    }
    line("");
  }
  for (int i = 0; i < kRootFiles; ++i) file();
  line("");
}

// The floor: the catalog core's walk and match alone, the hits only counted.
std::int32_t countHitsByCoreWalk(const std::string &pattern, int limit) {
  const std::string upper = catalog::UpperStr(pattern);
  int hits = 0;
  for (catalog::SearchWalk walk; walk.inRange();) {
    if (walk.matches(upper)) ++hits;
    walk.advance();
    if (hits >= limit) break;
  }
  return hits;
}

void runSearchCommand(benchmark::State &state, const char *pattern, bool pictures, int expectedHits) {
  catalog::CurrentPath.clear();
  FormFind->Edit1->setText(pattern);
  FormFind->CheckBox1->setChecked(pictures);
  FormFind->Edit3->setText(QString::number(kLimit));
  for (auto _ : state) {
    FormFind->Button_HledejClick();
    benchmark::DoNotOptimize(FormFind->ListView1->rowCount());
  }
  if (FormFind->Edit4->text() != QString::number(expectedHits)) state.SkipWithError("wrong number of hits");
  if (!pictures && expectedHits > 0 && !FormFind->Memo1->toPlainText().startsWith(R"(BENCH \\ [ADRESAR0])"))
    state.SkipWithError("wrong first hit line");
  FormFind->CheckBox1->setChecked(false);
}

void BM_FindAll_By_CoreWalk(benchmark::State &state) {
  catalog::CurrentPath.clear();
  for (auto _ : state) benchmark::DoNotOptimize(countHitsByCoreWalk("*.*", kLimit));
  if (countHitsByCoreWalk("*.*", kLimit) != kLimit) state.SkipWithError("wrong number of hits");
}

void BM_FindAll_By_SearchCommandText(benchmark::State &state) { runSearchCommand(state, "*.*", false, kLimit); }

void BM_FindAll_By_SearchCommandPictures(benchmark::State &state) { runSearchCommand(state, "*.*", true, kLimit); }

void BM_FindNothing_By_CoreWalk(benchmark::State &state) {
  catalog::CurrentPath.clear();
  for (auto _ : state) benchmark::DoNotOptimize(countHitsByCoreWalk("*nikde*nic", kLimit));
}

void BM_FindNothing_By_SearchCommandText(benchmark::State &state) { runSearchCommand(state, "*nikde*nic", false, 0); }

BENCHMARK(BM_FindAll_By_CoreWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAll_By_SearchCommandText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAll_By_SearchCommandPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNothing_By_CoreWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNothing_By_SearchCommandText)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  QTemporaryDir folder;
  QDir::setCurrent(folder.path());
  writeSyntheticCatalog("BENCH.cd");
  createWindows();
  Form1->ListView2->setSelectedRow(0);
  Form1->ListView2DblClick();
  if (catalog::RecordCount != kRecords) {
    fprintf(stderr, "the synthetic catalog has %d records, not %d\n", catalog::RecordCount, kRecords);
    return 1;
  }
  // Shown, so that the repaints of the search command paint for real.
  FormFind->show();
  if (!QTest::qWaitForWindowExposed(FormFind)) return 1;

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  destroyWindows();
  return 0;
}
