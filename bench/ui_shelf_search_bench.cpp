// The search over every catalog of a shelf: 1000 realistic catalogs of 20000 records each (about
// 20 million records, Czech names, one in twenty in Windows-1250), warm in the page cache, on two
// kinds of disc (the argument): 0, photo, music and system folders with names of 20 to 60 bytes;
// 1, archives of long names (30 to 80 bytes) five or six folders deep, hit paths of some 360
// bytes. The floor is code that is not ours, in the same run: one thread that reads every file
// once with read() and counts its lines with memchr. Measured are the shelf search alone
// (ShelfSearch), and the real dialog driven as a user drives it: a click on "Najdi" with "Ve
// všech CD" checked, until the number of hits is painted; for `*.jpg` with limit 30000 also the
// time from the click to the first hit lines painted. Peak memory is the growth of the process's
// peak resident set (Linux's counter, reset before the first search), over the first search and
// over all of a benchmark's searches.
//
//   ui_shelf_search_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//   xvfb-run -a -s '-screen 0 1280x1024x24' env QT_QPA_PLATFORM=xcb ui_shelf_search_bench   (real windows)
//   ui_shelf_search_bench --benchmark_filter=BM_ShelfJpg_By_DialogText/0   (one benchmark: its peak memory)
// The peak counters mean something only for a benchmark run alone: interleaved, the others'
// searches fall between the baseline and the peak. The shelves are written once into
// $TMPDIR/diskarta-bench-shelf-1000x20000 (1.3 GB) and $TMPDIR/diskarta-bench-shelf-1000x20000-long
// (1.7 GB) and kept for later runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/big_shelf.h"
#include "bench/qt_bench_main.h"
#include "bench/realistic_data.h"
#include "catalog/shelf_search.h"
#include "ui/main_window/main_window.h"
#include "ui/search/search_dialog.h"
#include "ui/app/startup.h"
#include "ui/controls/list_control.h"
#include "ui/controls/text_lines_view.h"

namespace {

constexpr int kCatalogs = bench::kBigShelfCatalogs;
constexpr std::int32_t kRecordsEach = bench::kBigShelfRecordsEach;
constexpr int kLimit = 30000;
constexpr char kNothing[] = "*nikde*nic";

std::vector<std::string> g_catalogs;  // the shelf's captions, in its order
int g_shelf = -1;                     // the kind of disc of the shelf in use
bool useShelf(int disc);

// Makes the shelf of the benchmark's kind of disc the working directory and the main window's
// shelf, warm in the page cache.
bool useShelfOf(benchmark::State &state) {
  if (useShelf(int(state.range(0)))) return true;
  state.SkipWithError("the shelf could not be written or listed");
  return false;
}

// The floor: every catalog file read once, on one thread, its lines counted.
std::size_t readEveryFileOnce() { return bench::readEveryFileOnce(g_catalogs); }

// Kilobytes of Linux's resident-set counters of this process.
long statusKilobytes(const char *field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
  return -1;
}

// The growth of the process's peak resident set over one benchmark's searches. The library
// runs a benchmark's function several times, the first time for one iteration, and the later
// runs reuse what the earlier ones allocated and freed: the growth over the first search and the
// growth over them all are both reported, from one baseline taken before the first.
class PeakMemory {
 public:
  PeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak becomes the present size
    m_before = statusKilobytes("VmRSS:");
  }
  void report(benchmark::State &state) {
    const long growth = statusKilobytes("VmHWM:") - m_before;
    if (m_first < 0) m_first = growth;
    state.counters["peak_first_MB"] = double(m_first) / 1024.0;
    state.counters["peak_all_MB"] = double(growth) / 1024.0;
  }

 private:
  long m_before = 0;
  long m_first = -1;
};

void BM_ShelfNothing_By_ReadEachFileOnce(benchmark::State &state) {
  if (!useShelfOf(state)) return;
  std::size_t lines = 0;
  for (auto _ : state) benchmark::DoNotOptimize(lines = readEveryFileOnce());
  if (lines < std::size_t(kCatalogs) * kRecordsEach) state.SkipWithError("the shelf is not all there");
}

void BM_ShelfNothing_By_ShelfSearch(benchmark::State &state) {
  if (!useShelfOf(state)) return;
  static PeakMemory peak;
  std::size_t hits = 1, done = 0;
  for (auto _ : state) {
    catalog::ShelfSearch search(g_catalogs, kNothing, kLimit);
    search.wait();
    std::vector<catalog::ShelfHit> found;
    const catalog::ShelfSearch::Progress progress = search.take(found);
    hits = progress.hits;
    done = progress.catalogsDone;
  }
  peak.report(state);
  if (hits != 0 || done != g_catalogs.size()) state.SkipWithError("wrong result");
}

// A search as the user starts it: the click, then until the dialog has painted the result.
void clickFind() {
  QTest::mouseClick(FormFind->Button_Hledej, Qt::LeftButton);
  while (FormFind->shelfSearchRunning()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  FormFind->repaint();
  QApplication::processEvents();
}

void setUpDialog(const QString &pattern, bool pictures) {
  catalog::CurrentPath.clear();
  FormFind->Edit1->setText(pattern);
  FormFind->CheckBox1->setChecked(pictures);
  FormFind->CheckBox2->setChecked(true);
  FormFind->Edit3->setText(QString::number(kLimit));
  QApplication::processEvents();
}

void runDialog(benchmark::State &state, const QString &pattern, bool pictures, int expectedHits, PeakMemory &peak) {
  if (!useShelfOf(state)) return;
  setUpDialog(pattern, pictures);
  for (auto _ : state) clickFind();
  peak.report(state);
  const QString hits = FormFind->Edit4->text();
  if (hits != QString::number(expectedHits))
    state.SkipWithError(("wrong number of hits: " + hits.toStdString()).c_str());
  FormFind->CheckBox1->setChecked(false);
}

void BM_ShelfNothing_By_DialogText(benchmark::State &state) {
  static PeakMemory peak;
  runDialog(state, kNothing, false, 0, peak);
}
void BM_ShelfJpg_By_DialogText(benchmark::State &state) {
  static PeakMemory peak;
  runDialog(state, "*.jpg", false, kLimit, peak);
}
void BM_ShelfJpg_By_DialogPictures(benchmark::State &state) {
  static PeakMemory peak;
  runDialog(state, "*.jpg", true, kLimit, peak);
}

// Notes the first paint of the hit lines.
class FirstLinesPainted : public QObject {
 public:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint && FormFind->Memo1->lineCount() > 0 && !painted) {
      painted = true;
      elapsed = clock.nsecsElapsed();
    }
    return false;
  }
  QElapsedTimer clock;
  bool painted = false;
  qint64 elapsed = 0;
};

void BM_ShelfJpg_FirstLinesPainted_By_DialogText(benchmark::State &state) {
  if (!useShelfOf(state)) return;
  setUpDialog("*.jpg", false);
  FirstLinesPainted watch;
  FormFind->Memo1->viewport()->installEventFilter(&watch);
  for (auto _ : state) {
    FormFind->Memo1->clear();
    QApplication::processEvents();
    watch.painted = false;
    watch.clock.start();
    QTest::mouseClick(FormFind->Button_Hledej, Qt::LeftButton);
    while (!watch.painted && watch.clock.elapsed() < 5000)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    state.SetIterationTime(double(watch.elapsed) / 1e9);
    while (FormFind->shelfSearchRunning()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    if (!watch.painted) state.SkipWithError("no hit line was painted");
  }
  FormFind->Memo1->viewport()->removeEventFilter(&watch);
}

// The part of every click that is not ours: Qt repainting the dialog.
void BM_DialogRepaint_By_Qt(benchmark::State &state) {
  for (auto _ : state) {
    FormFind->repaint();
    QApplication::processEvents();
  }
}

BENCHMARK(BM_ShelfNothing_By_ReadEachFileOnce)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(0)->Arg(1);
BENCHMARK(BM_ShelfNothing_By_ShelfSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(0)->Arg(1);
BENCHMARK(BM_ShelfNothing_By_DialogText)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(0)->Arg(1);
BENCHMARK(BM_ShelfJpg_By_DialogText)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(0)->Arg(1);
BENCHMARK(BM_ShelfJpg_By_DialogPictures)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(0)->Arg(1);
BENCHMARK(BM_ShelfJpg_FirstLinesPainted_By_DialogText)->Unit(benchmark::kMillisecond)->UseManualTime()->Arg(0)->Arg(1);
BENCHMARK(BM_DialogRepaint_By_Qt)->Unit(benchmark::kMillisecond);

bool useShelf(int disc) {
  if (disc == g_shelf) return true;
  const std::filesystem::path folder =
      bench::bigShelfFolder(disc == 1 ? bench::Disc::LongNames : bench::Disc::ShortNames);
  if (folder.empty()) return false;
  std::filesystem::current_path(folder);
  Form1->NactiSoubory();
  g_catalogs.clear();
  for (int i = 0; i < Form1->ListView2->rowCount(); ++i) g_catalogs.push_back(Form1->ListView2->row(i).caption);
  if (g_catalogs.size() != std::size_t(kCatalogs)) {
    fprintf(stderr, "the shelf lists %zu catalogs, not %d\n", g_catalogs.size(), kCatalogs);
    return false;
  }
  Form1->ListView2->setSelectedRow(0);
  readEveryFileOnce();  // warm: every file in the page cache
  g_shelf = disc;
  return true;
}

// Both shelves written and listed, the first catalog of one opened and the search dialog shown.
bool openShelfAndSearchDialog() {
  if (bench::bigShelfFolder(bench::Disc::LongNames).empty()) return false;
  ui::createWindows();
  Form1->show();
  if (!useShelf(0)) return false;
  Form1->ListView2DblClick();
  FormFind->show();
  return QTest::qWaitForWindowExposed(FormFind);
}

}  // namespace

int main(int argc, char **argv) { return runQtBenchmarks(argc, argv, ui::destroyWindows, openShelfAndSearchDialog); }
