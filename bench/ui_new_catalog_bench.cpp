// Reading a disc through the new-catalog dialog against calling the scanner directly, on one
// realistic generated tree of 50000 entries: the dialog may add only its fixed cost (two looks, two
// repaints), nothing per entry.
#include <benchmark/benchmark.h>

#include "qt_bench_main.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

#include "Unit4/new_catalog_dialog.h"
#include "bench/realistic_data.h"
#include "catalog/scanner.h"
#include "platform/drives.h"
#include "scratch_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEntries = 50'000;

// A realistic disc of about 50000 entries (photo, music and system folders, long Czech names,
// some in Windows-1250, sparse files of real sizes), the same for both sides; gives the number
// of lines its catalog has: two header lines, four per entry, one closing line per listing.
long makeTree(const fs::path &root) {
  fs::create_directories(root);
  const std::vector<bench::RealisticEntry> tree = bench::realisticTreeOfEntries(kEntries);
  if (!bench::writeTree(root.string(), tree)) return -1;
  long directories = 0;
  for (const bench::RealisticEntry &entry : tree) directories += entry.directory;
  return 2 + 4L * long(tree.size()) + directories + 1;
}

long countLines(const std::string &fileName) {
  std::ifstream in(fileName, std::ios::binary);
  long lines = 0;
  for (char c; in.get(c);) lines += c == '\n';
  return lines;
}

// The working directory and the drive D: made once for the whole run.
struct Workspace {
  ScratchWorkingDirectory dir{"diskarta_bench"};
  long catalogLines = makeTree(dir.path() / "disc");
  Workspace() {
    platform::DriveTable table;
    table.map('D', (dir.path() / "disc").string(), platform::kDriveCdRom);
    platform::setDrives(table);
  }
};

Workspace &workspace() {
  static Workspace w;
  return w;
}

void checkCatalog(benchmark::State &state, const std::string &fileName) {
  if (countLines(fileName) != workspace().catalogLines) state.SkipWithError("the catalog does not list the whole tree");
}

void BM_ReadDisc_By_CreateCatalog(benchmark::State &state) {
  workspace();
  for (auto _ : state) catalog::CreateCatalog('D', "direct", "Popis", "Majitel");
  checkCatalog(state, "direct.cd");
}

// The dialog lives from its first use to the end of main, inside the application's lifetime.
std::unique_ptr<TFormCD> g_dialog;

void BM_ReadDisc_By_Dialog(benchmark::State &state) {
  workspace();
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
    dialog.Button1Click();
  }
  if (dialog.isVisible()) state.SkipWithError("the dialog did not close after reading");
  checkCatalog(state, "dialog.cd");
}

BENCHMARK(BM_ReadDisc_By_CreateCatalog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDisc_By_Dialog)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  return runQtBenchmarks(argc, argv, [] { g_dialog.reset(); });
}
