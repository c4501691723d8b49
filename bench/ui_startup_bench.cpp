// Start-up with a full shelf, inside one process: creating the five windows and showing the main
// window in a working directory of 1000 full-size catalogs, against reading the same 1000 headers
// without any window. The start-up of the real program, from exec, is startup_bench.
#include <benchmark/benchmark.h>

#include "bench/qt_bench_main.h"

#include <QApplication>

#include <string>

#include "bench/realistic_data.h"
#include "bench/scratch_dir.h"
#include "ui/main_window/main_window.h"
#include "ui/app/startup.h"
#include "ui/controls/list_control.h"

namespace {

constexpr int kCatalogs = 1000;

// 1000 full-size realistic catalogs, in a fresh working directory for the whole run.
ScratchShelf &shelf() {
  static ScratchShelf s("diskarta_startup", kCatalogs);
  return s;
}

void BM_Startup_By_ReadingHeaders(benchmark::State &state) {
  shelf();
  for (auto _ : state) {
    if (readEveryCatalogHeader() != kCatalogs) state.SkipWithError("the floor did not see every catalog");
  }
}

void BM_Startup_By_MainWindow(benchmark::State &state) {
  shelf();
  for (auto _ : state) {
    ui::createWindows();
    Form1->show();
    QCoreApplication::processEvents();  // the first paint
    state.PauseTiming();
    const int rows = Form1->ListView2->rowCount();
    ui::destroyWindows();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    if (rows != kCatalogs) state.SkipWithError("the shelf does not show every catalog");
  }
}

BENCHMARK(BM_Startup_By_ReadingHeaders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Startup_By_MainWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) { return runQtBenchmarks(argc, argv); }
