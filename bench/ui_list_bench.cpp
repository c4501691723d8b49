// Listing a directory into the list control: 2000 against 20000 realistic rows in every view style,
// and the floor of the job (decoding, collation keys and one sort, by Qt and ICU alone).
//
//   ui_list_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include "bench/realistic_data.h"
#include "catalog/images.h"
#include "ui/controls/collation.h"
#include "ui/controls/image_list.h"
#include "ui/controls/list_control.h"
#include "ui/controls/text_codec.h"

#include <unicode/ucol.h>

#include <QAbstractItemView>
#include <QApplication>

#include <benchmark/benchmark.h>

#include "bench/qt_bench_main.h"

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>

namespace {

// Rows like the browse list of one big directory: the parent row, then realistic entries (long
// Czech names, some in Windows-1250 bytes, directories in brackets) as the browser makes them,
// taken evenly from one large tree so that every size of listing has the same mix of names.
std::vector<ui::ListRow> makeListing(int entries) {
  static const std::vector<bench::RealisticEntry> tree = bench::realisticTreeOfEntries(60000);
  std::vector<ui::ListRow> rows;
  rows.reserve(size_t(entries) + 1);
  rows.push_back({"[ .. ]", {"<DIR>"}, catalog::kImageParent, -1});
  const size_t step = tree.size() / size_t(entries);
  for (size_t i = 0; rows.size() <= size_t(entries); i += step) {
    const bench::RealisticEntry &e = tree[i];
    const std::string attr = e.directory ? "d----" : " -a--";
    const std::string name = e.directory ? "[" + e.name + "]" : e.name;
    const std::string size = e.directory ? "<DIR>" : std::to_string(static_cast<std::int32_t>(e.size));
    rows.push_back({name, {size, "14.7.2019 15:30:12", attr}, catalog::EntryImageIndex(attr, name), int64_t(i + 1)});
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

// The floor, none of it the program's own: Qt decodes each caption, ICU gives it a sort key
// (Czech order, case on the third level, punctuation not ignored), and one sort orders them.
void BM_ListRows_By_SortKeysOnly(benchmark::State &state) {
  const std::vector<ui::ListRow> &rows = listing(int(state.range(0)));
  UErrorCode status = U_ZERO_ERROR;
  UCollator *collator = ucol_open("cs_CZ", &status);
  ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
  for (auto _ : state) {
    std::vector<std::string> keys(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      const QString caption = QString::fromUtf8(rows[i].caption);
      const auto *chars = reinterpret_cast<const UChar *>(caption.utf16());
      std::string &key = keys[i];
      key.resize(size_t(4 * caption.size() + 16));
      key.resize(size_t(ucol_getSortKey(collator, chars, int32_t(caption.size()),
                                        reinterpret_cast<uint8_t *>(key.data()), int32_t(key.size()))));
    }
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    benchmark::DoNotOptimize(order.data());
  }
  ucol_close(collator);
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
  list->setPictures(&ui::ImageListSmall());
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
