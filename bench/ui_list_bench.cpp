// Listing a directory into the list control: 2000 against 20000 rows in every view style, and the
// floor of the job (decoding, collation keys and one sort, without the model and the views).
#include "catalog/images.h"
#include "ui/controls/collation.h"
#include "ui/controls/image_list.h"
#include "ui/controls/list_control.h"
#include "ui/controls/text_codec.h"

#include <QAbstractItemView>
#include <QApplication>

#include <benchmark/benchmark.h>

#include "qt_bench_main.h"

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <random>

namespace {

// Rows like a browse list of one directory: the parent row, a tenth directories, the rest files
// with mixed-case names and known and unknown extensions, in no particular order.
std::vector<ui::ListRow> makeListing(int entries) {
  static const char *const kWords[] = {"data", "Foto", "zprava", "readme", "Setup", "archiv", "hudba", "video",
                                       "co-op", "dopis", "Obrazek", "manual", "x", "test_", "1999", "report"};
  static const char *const kExtensions[] = {".txt", ".exe", ".jpg", ".zip", ".mp3", ".doc", ".dat", ".avi"};
  std::mt19937 random(20000);
  std::vector<ui::ListRow> rows;
  rows.reserve(size_t(entries) + 1);
  rows.push_back({"[ .. ]", {"<DIR>"}, catalog::kImageParent, 0});
  for (int i = 0; i < entries; ++i) {
    std::string name = std::string(kWords[random() % 16]) + kWords[random() % 16] + std::to_string(random() % 100000);
    const bool directory = random() % 10 == 0;
    if (directory) {
      rows.push_back({"[" + name + "]", {"<DIR>", "12.03.2003 10:11:12", "d----"}, catalog::kImageDirectory, i + 1});
      continue;
    }
    name += kExtensions[random() % 8];
    rows.push_back({name, {std::to_string(random() % 10000000), "12.03.2003 10:11:12", "a----"},
                    catalog::EntryImageIndex("a----", name), i + 1});
  }
  return rows;
}

const std::vector<ui::ListRow> &listing(int entries) {
  static std::map<int, std::vector<ui::ListRow>> made;
  auto found = made.find(entries);
  if (found == made.end()) found = made.emplace(entries, makeListing(entries)).first;
  return found->second;
}

bool isSorted(const ui::ListControl &list) {
  const ui::CaptionCollator &collator = ui::captionCollator();
  for (int i = 1; i < list.rowCount(); ++i)
    if (collator.compare(ui::decodeForDisplay(list.row(i - 1).caption), ui::decodeForDisplay(list.row(i).caption)) > 0)
      return false;
  return true;
}

// The floor: what any sorted listing must do once per row.
void BM_ListRows_By_SortKeysOnly(benchmark::State &state) {
  const std::vector<ui::ListRow> &rows = listing(int(state.range(0)));
  const ui::CaptionCollator &collator = ui::captionCollator();
  for (auto _ : state) {
    std::vector<QByteArray> keys(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) keys[i] = collator.sortKey(ui::decodeForDisplay(rows[i].caption));
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    benchmark::DoNotOptimize(order.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(rows.size()));
}

// setRows on a shown, laid-out control, up to the first paint of the rebuilt view.
void listInStyle(benchmark::State &state, ui::ViewStyle style) {
  const std::vector<ui::ListRow> &rows = listing(int(state.range(0)));
  auto list = std::make_unique<ui::ListControl>();
  list->setColumns({{QString::fromUtf8("Název"), 180, 10, Qt::AlignLeft},
                    {"Velikost", 90, 10, Qt::AlignRight},
                    {"Datum", 100, 5, Qt::AlignLeft},
                    {"Atribut", 50, 5, Qt::AlignRight}});
  list->setImageLists(&ui::ImageListSmall(), &ui::ImageListLarge());
  list->setViewStyle(style);
  list->resize(640, 480);
  list->show();
  QApplication::processEvents();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<ui::ListRow> copy = rows;
    state.ResumeTiming();
    list->setRows(std::move(copy));
    QApplication::processEvents();  // the views' delayed layout
    list->currentView()->viewport()->repaint();
  }
  if (list->rowCount() != int(rows.size()) || !isSorted(*list)) state.SkipWithError("rows missing or out of order");
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(rows.size()));
}

void BM_ListRows_In_Details(benchmark::State &state) { listInStyle(state, ui::ViewStyle::Report); }
void BM_ListRows_In_List(benchmark::State &state) { listInStyle(state, ui::ViewStyle::List); }
void BM_ListRows_In_SmallIcons(benchmark::State &state) { listInStyle(state, ui::ViewStyle::SmallIcon); }
void BM_ListRows_In_LargeIcons(benchmark::State &state) { listInStyle(state, ui::ViewStyle::Icon); }

}  // namespace

BENCHMARK(BM_ListRows_By_SortKeysOnly)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListRows_In_Details)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListRows_In_List)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListRows_In_SmallIcons)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListRows_In_LargeIcons)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return runQtBenchmarks(argc, argv); }
