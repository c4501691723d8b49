// The search dialog over a full 80000-record catalog, driven as a user drives it: a click on
// "Najdi", then until the number of hits and the results are painted. Each benchmark runs on two
// realistic catalogs (the argument): 0, photo, music and system folders with names of 20 to 60
// bytes; 1, archives of long names (30 to 80 bytes) five or six folders deep, hit paths of some
// 360 bytes; Czech letters, one name in twenty in Windows-1250 bytes. The floor is a plain loop
// over the loaded names that tests each with memchr and memcmp, in the same run; the core's own
// search without the window; and Qt's own repaint of the whole dialog, for scale: a click paints
// only what it changed.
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
#include <optional>
#include <string>
#include <string_view>

#include "bench/qt_bench_main.h"
#include "bench/realistic_data.h"
#include "catalog/records.h"
#include "catalog/search_pattern.h"
#include "catalog/search_walk.h"
#include "ui/main_window/main_window.h"
#include "ui/search/search_dialog.h"
#include "ui/app/startup.h"
#include "ui/controls/list_control.h"
#include "ui/controls/text_codec.h"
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

// The other floor: the core's own search without the window, as the dialog runs it (the walk below
// CurrentPath, the pattern in both encodings), counting its hits.
int countByCoreSearch(const char *typed, int limit) {
  catalog::CurrentPath.clear();
  const QString text = QString::fromUtf8(typed);
  catalog::SearchPattern pattern(ui::encodeTyped(text));
  int hits = 0;
  for (catalog::SearchWalk walk; walk.inRange() && hits < limit; walk.advance(pattern))
    if (walk.matches(pattern)) ++hits;
  return hits;
}

// One search as the user starts it; returns when the window has painted what it shows.
void clickFind() {
  QTest::mouseClick(FormFind->Button_Hledej, Qt::LeftButton);
  QApplication::processEvents();
}

// The catalogs of the two kinds of disc, by the benchmark's argument.
const char *const kCatalogs[] = {"KRATKA_JMENA", "DLOUHA_JMENA"};
const bench::Disc kDiscs[] = {bench::Disc::ShortNames, bench::Disc::LongNames};

// Opens the benchmark's catalog from the shelf, unless it is the one open.
void openCatalogOf(benchmark::State &state) {
  const std::string wanted = kCatalogs[state.range(0)];
  if (Form1->hitCatalogName() == wanted && catalog::RecordCount == kRecords) return;
  for (int row = 0; row < Form1->ListView2->rowCount(); ++row) {
    if (Form1->ListView2->row(row).caption != wanted) continue;
    Form1->ListView2->setSelectedRow(row);
    Form1->ListView2DblClick();
  }
  if (catalog::RecordCount != kRecords) state.SkipWithError("the catalog did not open");
}

void runSearchCommand(benchmark::State &state, const QString &pattern, bool pictures, int expectedHits) {
  openCatalogOf(state);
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
  openCatalogOf(state);
  for (auto _ : state) benchmark::DoNotOptimize(countByPlainLoop("", kLimit));
}
void BM_FindAll_By_SearchCommandText(benchmark::State &state) { runSearchCommand(state, "*.*", false, kLimit); }
void BM_FindAll_By_SearchCommandPictures(benchmark::State &state) { runSearchCommand(state, "*.*", true, kLimit); }

void BM_FindNothing_By_PlainLoop(benchmark::State &state) {
  openCatalogOf(state);
  for (auto _ : state) benchmark::DoNotOptimize(countByPlainLoop("nikde", kLimit));
}
void BM_FindNothing_By_CoreSearch(benchmark::State &state) {
  openCatalogOf(state);
  for (auto _ : state) benchmark::DoNotOptimize(countByCoreSearch(kNothingAscii, kLimit));
}
void BM_FindNothing_By_SearchCommandText(benchmark::State &state) { runSearchCommand(state, kNothingAscii, false, 0); }
void BM_FindNothingCzech_By_PlainLoop(benchmark::State &state) {
  openCatalogOf(state);
  for (auto _ : state) benchmark::DoNotOptimize(countByPlainLoop("žádný", kLimit));
}
void BM_FindNothingCzech_By_CoreSearch(benchmark::State &state) {
  openCatalogOf(state);
  for (auto _ : state) benchmark::DoNotOptimize(countByCoreSearch(kNothingCzech, kLimit));
}
void BM_FindNothingCzech_By_SearchCommandText(benchmark::State &state) {
  runSearchCommand(state, QString::fromUtf8(kNothingCzech), false, 0);
}

// For scale: Qt repainting the whole dialog, and the events that follow. A click paints only the
// parts it changed, which after a search that finds nothing are a few small fields.
void BM_DialogRepaint_By_Qt(benchmark::State &state) {
  for (auto _ : state) {
    FormFind->repaint();
    QApplication::processEvents();
  }
}

BENCHMARK(BM_DialogRepaint_By_Qt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAll_By_PlainLoop)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_FindAll_By_SearchCommandText)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_FindAll_By_SearchCommandPictures)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_FindNothing_By_PlainLoop)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_FindNothing_By_CoreSearch)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_FindNothing_By_SearchCommandText)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_FindNothingCzech_By_PlainLoop)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_FindNothingCzech_By_CoreSearch)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_FindNothingCzech_By_SearchCommandText)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

// The two realistic catalogs on the shelf, one of them opened, and the search dialog shown.
bool openCatalogAndSearchDialog(const QTemporaryDir &folder) {
  QDir::setCurrent(folder.path());
  for (int disc = 0; disc < 2; ++disc)
    std::ofstream(std::string(kCatalogs[disc]) + ".cd", std::ios::binary)
        << bench::realisticCatalogText(kRecords, 20240601, kDiscs[disc]);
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
