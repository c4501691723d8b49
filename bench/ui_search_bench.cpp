// The search dialog over a full 80000-record catalog of realistic names (photo and music
// folders, long Czech names, one in twenty in Windows-1250 bytes), driven as a user drives it:
// a click on "Najdi", then until the number of hits and the results are painted. The floor is a
// plain loop over the loaded names that tests each with memchr and memcmp, in the same run; and
// Qt's own repaint of the dialog, which every click ends with.
//
//   ui_search_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//   xvfb-run -a -s '-screen 0 1280x1024x24' env QT_QPA_PLATFORM=xcb ui_search_bench   (real windows)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "bench/qt_bench_main.h"
#include "bench/realistic_data.h"
#include "catalog/records.h"
#include "ui/Unit1/main_window.h"
#include "ui/Unit6/search_dialog.h"
#include "ui/app/startup.h"
#include "ui/controls/list_control.h"
#include "ui/controls/text_lines_view.h"

namespace {

constexpr std::int32_t kRecords = 80000;
constexpr int kLimit = 30000;
constexpr char kNothingAscii[] = "*nikde*nic";
// A Czech pattern that matches nothing: every name with a letter outside ASCII is looked at for
// its encoding.
constexpr char kNothingCzech[] = "*žádný*kůň";

bool contains(std::string_view name, std::string_view needle) {
  const char *at = name.data();
  const char *end = name.data() + name.size();
  while (static_cast<std::size_t>(end - at) >= needle.size()) {
    at = static_cast<const char *>(std::memchr(at, needle.front(), std::size_t(end - at) - needle.size() + 1));
    if (at == nullptr) return false;
    if (std::memcmp(at, needle.data(), needle.size()) == 0) return true;
    ++at;
  }
  return false;
}

// The floor: every loaded name below the root tested for a fixed text (empty: every name).
int countByPlainLoop(std::string_view needle, int limit) {
  int hits = 0;
  for (std::int32_t i = 1; i < catalog::RecordCount; ++i) {
    const std::string &name = catalog::Records[i].Name;
    if (name.empty() || (!needle.empty() && !contains(name, needle))) continue;
    if (++hits >= limit) break;
  }
  return hits;
}

// One search as the user starts it; returns when the window has painted what it shows.
void clickFind() {
  QTest::mouseClick(FormFind->Button_Hledej, Qt::LeftButton);
  QApplication::processEvents();
}

void runSearchCommand(benchmark::State &state, const QString &pattern, bool pictures, int expectedHits) {
  catalog::CurrentPath.clear();
  FormFind->Edit1->setText(pattern);
  FormFind->CheckBox1->setChecked(pictures);
  FormFind->Edit3->setText(QString::number(kLimit));
  QApplication::processEvents();
  for (auto _ : state) clickFind();
  if (FormFind->Edit4->text() != QString::number(expectedHits)) state.SkipWithError("wrong number of hits");
  const int shown = pictures ? FormFind->ListView1->rowCount() : FormFind->memoLineCount();
  if (shown != expectedHits) state.SkipWithError("wrong number of results");
  FormFind->CheckBox1->setChecked(false);
}

void BM_FindAll_By_PlainLoop(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(countByPlainLoop("", kLimit));
}
void BM_FindAll_By_SearchCommandText(benchmark::State &state) { runSearchCommand(state, "*.*", false, kLimit); }
void BM_FindAll_By_SearchCommandPictures(benchmark::State &state) { runSearchCommand(state, "*.*", true, kLimit); }

void BM_FindNothing_By_PlainLoop(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(countByPlainLoop("nikde", kLimit));
}
void BM_FindNothing_By_SearchCommandText(benchmark::State &state) { runSearchCommand(state, kNothingAscii, false, 0); }
void BM_FindNothingCzech_By_PlainLoop(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(countByPlainLoop("žádný", kLimit));
}
void BM_FindNothingCzech_By_SearchCommandText(benchmark::State &state) {
  runSearchCommand(state, QString::fromUtf8(kNothingCzech), false, 0);
}

// The other part of every click that is not ours: Qt repainting the dialog, as the search
// command does at its end, and the events that follow.
void BM_DialogRepaint_By_Qt(benchmark::State &state) {
  for (auto _ : state) {
    FormFind->repaint();
    QApplication::processEvents();
  }
}

BENCHMARK(BM_DialogRepaint_By_Qt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAll_By_PlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAll_By_SearchCommandText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAll_By_SearchCommandPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNothing_By_PlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNothing_By_SearchCommandText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNothingCzech_By_PlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNothingCzech_By_SearchCommandText)->Unit(benchmark::kMillisecond);

// The realistic catalog opened from the shelf, and the search dialog shown.
bool openCatalogAndSearchDialog(const QTemporaryDir &folder) {
  QDir::setCurrent(folder.path());
  std::ofstream("BENCH.cd", std::ios::binary) << bench::realisticCatalogText(kRecords);
  ui::createWindows();
  Form1->show();
  Form1->ListView2->setSelectedRow(0);
  Form1->ListView2DblClick();
  if (catalog::RecordCount != kRecords) {
    fprintf(stderr, "the realistic catalog has %d records, not %d\n", catalog::RecordCount, kRecords);
    return false;
  }
  // Shown, so that the repaints of the search command paint for real.
  FormFind->show();
  return QTest::qWaitForWindowExposed(FormFind);
}

}  // namespace

int main(int argc, char **argv) {
  QTemporaryDir folder;
  return runQtBenchmarks(argc, argv, ui::destroyWindows, [&] { return openCatalogAndSearchDialog(folder); });
}
