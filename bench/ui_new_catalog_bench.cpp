// Reading a disc through the new-catalog dialog against calling the scanner directly, on one
// realistic tree of 50000 entries (photo, music and system folders, long Czech names, some in
// Windows-1250): the dialog's scan thread, its progress line every 100 ms and the event loop
// that keeps the windows answering may add only a fixed cost, nothing per entry.
//
// Compare the two medians of one run, in interleaved order:
//   build/bench/ui_new_catalog_bench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
//       --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "bench/qt_bench_main.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/realistic_data.h"
#include "bench/scratch_dir.h"
#include "catalog/scanner.h"
#include "platform/drives.h"
#include "ui/new_catalog/new_catalog_dialog.h"

namespace {

constexpr std::int32_t kEntries = 50'000;

long countLines(const std::string &fileName) {
  std::ifstream in(fileName, std::ios::binary);
  std::istreambuf_iterator<char> begin(in), end;
  return static_cast<long>(std::count(begin, end, '\n'));
}

// The working directory and the drive D: made once for the whole run.
struct Workspace {
  ScratchWorkingDirectory dir{"diskarta_bench"};
  long catalogLines = 0;  // what a whole catalog of the tree has
  bool ready = false;
  Workspace() {
    const std::vector<bench::RealisticEntry> tree = bench::realisticTreeOfEntries(kEntries);
    const std::string disc = (dir.path() / "disc").string();
    std::filesystem::create_directory(disc);
    ready = bench::writeTree(disc, tree);
    // Two header lines, four per entry, one closing line per directory and one for the root;
    // counted on the disk, where a name the generator gave twice in one folder is one entry.
    long entries = 0, directories = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(disc)) {
      ++entries;
      directories += entry.is_directory() && !entry.is_symlink();
    }
    catalogLines = 2 + 4 * entries + directories + 1;
    platform::DriveTable table;
    table.map('D', disc, platform::kDriveCdRom);
    platform::setDrives(table);
  }
};

Workspace &workspace() {
  static Workspace w;
  return w;
}

bool workspaceOrSkip(benchmark::State &state) {
  if (!workspace().ready) state.SkipWithError("the tree could not be made");
  return workspace().ready;
}

void checkCatalog(benchmark::State &state, const std::string &fileName) {
  if (countLines(fileName) != workspace().catalogLines) state.SkipWithError("the catalog does not list the whole tree");
}

void BM_ReadDisc_By_CreateCatalog(benchmark::State &state) {
  if (!workspaceOrSkip(state)) return;
  for (auto _ : state) catalog::CreateCatalog('D', "direct", "Popis", "Majitel");
  state.counters["entries"] = kEntries;
  checkCatalog(state, "direct.cd");
}

// The dialog lives from its first use to the end of main, inside the application's lifetime.
std::unique_ptr<TFormCD> g_dialog;

void BM_ReadDisc_By_Dialog(benchmark::State &state) {
  if (!workspaceOrSkip(state)) return;
  if (!g_dialog) g_dialog = std::make_unique<TFormCD>();  // made after the drive table, as at start-up
  TFormCD &dialog = *g_dialog;
  dialog.Edit1->setText("dialog");
  dialog.ComboBox1->setEditText("D");
  for (auto _ : state) {
    // Opening the dialog is the main window's part, not the reading's.
    state.PauseTiming();
    dialog.show();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    dialog.Button1->click();
    // The modal dialog's event loop, as it runs while the scan goes on.
    while (dialog.scanning()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  state.counters["entries"] = kEntries;
  if (dialog.isVisible()) state.SkipWithError("the dialog did not close after reading");
  checkCatalog(state, "dialog.cd");
}

BENCHMARK(BM_ReadDisc_By_CreateCatalog)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadDisc_By_Dialog)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  return runQtBenchmarks(argc, argv, [] { g_dialog.reset(); });
}
