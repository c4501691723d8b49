// Reading a disc through the new-catalog dialog against calling the scanner directly, on one
// generated tree of 50000 entries: the dialog may add only its fixed cost (two looks, two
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
#include <random>
#include <string>
#include <system_error>
#include <unistd.h>

#include "Unit4/new_catalog_dialog.h"
#include "catalog/scanner.h"
#include "platform/drives.h"
#include "scratch_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTopDirs = 50;
constexpr int kSubDirsEach = 9;
constexpr int kDirs = kTopDirs + kTopDirs * kSubDirsEach;  // 500
constexpr int kEntries = 50'000;
constexpr int kFiles = kEntries - kDirs;
// Two header lines, four per entry, one closing line per directory and one for the root.
constexpr long kCatalogLines = 2 + 4L * kEntries + kDirs + 1;

// Fifty directories of nine subdirectories each, the files spread over all of them at random
// (fixed seed), so both sides read the very same tree.
void makeTree(const fs::path &root) {
  std::vector<fs::path> dirs;
  for (int t = 0; t < kTopDirs; ++t) {
    const fs::path top = root / ("dir" + std::to_string(t));
    dirs.push_back(top);
    for (int s = 0; s < kSubDirsEach; ++s) dirs.push_back(top / ("sub" + std::to_string(s)));
  }
  for (const fs::path &d : dirs) fs::create_directories(d);
  std::mt19937 random(1234);
  std::uniform_int_distribution<std::size_t> pick(0, dirs.size() - 1);
  const char *endings[] = {".txt", ".jpg", ".mp3", ".exe", ".doc", ""};
  for (int f = 0; f < kFiles; ++f) {
    std::ofstream file(dirs[pick(random)] / ("file" + std::to_string(f) + endings[f % 6]));
    if (f % 7 == 0) file << std::string(f % 4096, 'x');
  }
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
  Workspace() {
    makeTree(dir.path() / "disc");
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
  if (countLines(fileName) != kCatalogLines) state.SkipWithError("the catalog does not list the whole tree");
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
