// The list control: one sorted model under four view styles, selection, columns and events.
#include "ui/controls/list_control.h"
#include "catalog/images.h"
#include "ui/controls/image_list.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <cstdlib>
#include <memory>
#include <random>

using ui::ListColumn;
using ui::ListControl;
using ui::ListRow;
using ui::ViewStyle;

Q_DECLARE_METATYPE(ViewStyle)

namespace {

ListRow makeRow(const char *caption, std::vector<std::string> subItems = {}, int image = catalog::kImageFile,
                std::int64_t tag = 0) {
  return ListRow{caption, std::move(subItems), image, tag};
}

// The browse list's columns, given unsorted rows like a listing of one directory.
struct Fixture {
  std::unique_ptr<ListControl> list = std::make_unique<ListControl>();
  Fixture() {
    list->setColumns({{QString::fromUtf8("Název"), 180, 10, Qt::AlignLeft},
                      {"Velikost", 90, 10, Qt::AlignRight, catalog::kImageDirectory},
                      {"Datum", 100, 5, Qt::AlignLeft},
                      {"Atribut", 50, 5, Qt::AlignRight}});
    list->setPictures(&ui::ImageListSmall());
    list->resize(500, 300);
    list->setRows({makeRow("b.txt", {"12", "1.1.2001", "a"}),
                   makeRow("[DATA]", {"<DIR>", "2.2.2002", "d"}, catalog::kImageDirectory),
                   makeRow("a.txt", {"7", "3.3.2003", "a"}, catalog::kImageDocuments),
                   makeRow("[ .. ]", {"<DIR>"}, catalog::kImageParent), makeRow("!x.txt", {"1"})});
  }
  QTableView *details() {
    list->setViewStyle(ViewStyle::Report);
    return qobject_cast<QTableView *>(list->currentView());
  }
  QAbstractItemModel *model() { return list->currentView()->model(); }
  QStringList captions() const {
    QStringList shown;
    for (int i = 0; i < list->rowCount(); ++i) shown << QString::fromStdString(list->row(i).caption);
    return shown;
  }
  void show() {
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list.get()));
  }
  QPoint rowCenter(int row) {
    QAbstractItemView *view = list->currentView();
    return view->visualRect(view->model()->index(row, 0)).center();
  }
};

const std::pair<const char *, ViewStyle> kViewStyles[] = {{"large icons", ViewStyle::Icon},
                                                          {"small icons", ViewStyle::SmallIcon},
                                                          {"list", ViewStyle::List},
                                                          {"details", ViewStyle::Report}};

// A data row for each view style, in the column "style".
void addViewStyleRows() {
  QTest::addColumn<ViewStyle>("style");
  for (const auto &[name, style] : kViewStyles) QTest::newRow(name) << style;
}

const QStringList kSortedCaptions = {"!x.txt", "[ .. ]", "[DATA]", "a.txt", "b.txt"};

using RowRuns = std::vector<std::pair<int, int>>;

// The runs of pixel rows inside `area` that hold anything besides the background colour, as
// first and last row relative to the area's top.
RowRuns inkedRows(const QImage &image, const QRect &area, QColor background) {
  const auto inked = [&](int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
               std::abs(c.blue() - background.blue()) >
           90;
  };
  RowRuns runs;
  int start = -1;
  for (int y = area.top(); y <= area.bottom() + 1; ++y) {
    bool any = false;
    for (int x = area.left(); y <= area.bottom() && x <= area.right() && !any; ++x) any = inked(x, y);
    if (any && start < 0) start = y;
    if (!any && start >= 0) {
      runs.emplace_back(start - area.top(), y - 1 - area.top());
      start = -1;
    }
  }
  return runs;
}

// The rows a picture covers when drawn by itself on the background, in device pixels.
std::pair<int, int> pictureRows(const QIcon &icon, int size, int ratio, QColor background) {
  QImage canvas(size * ratio, size * ratio, QImage::Format_ARGB32);
  canvas.setDevicePixelRatio(ratio);
  canvas.fill(background);
  QPainter painter(&canvas);
  icon.paint(&painter, QRect(0, 0, size, size));
  painter.end();
  const RowRuns runs = inkedRows(canvas, canvas.rect(), background);
  return runs.empty() ? std::pair(0, -1) : std::pair(runs.front().first, runs.back().second);
}

}  // namespace

class ListControlTest : public QObject {
  Q_OBJECT

 private slots:
  void modelPassesModelTester();
  void rebuildSortsOnceAndKeepsEqualCaptionsInOrder();
  void manyEqualCaptionsKeepTheirOrder();
  void flatRowsReadBackAsAdded();
  void captionsShownDecodedWhileRowsKeepBytes();
  void detailsCellsAndHeader();
  void headerClickDoesNotReorder();
  void selectionIsSingleWholeRowAndShared();
  void markingARowDoesNotScroll();
  void doubleClick_data();
  void doubleClick();
  void keys_data();
  void keys();
  void homeAndEnd_data();
  void homeAndEnd();
  void newRowsAreSeenFromTheirStart_data();
  void newRowsAreSeenFromTheirStart();
  void columnWidthsAndMinimums();
  void viewStyles_data();
  void viewStyles();
  void largeIconCells_data();
  void largeIconCells();
  void gridLinesFontAndColour();
  void resizeIsReported();
  void picturesAtTheSizesTheViewsAskFor();
};

void ListControlTest::modelPassesModelTester() {
  Fixture f;
  QAbstractItemModelTester tester(f.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
  f.list->setRows({makeRow("z"), makeRow("y", {"1", "2", "3", "4", "5"}), makeRow("")});
  for (ViewStyle style : {ViewStyle::Icon, ViewStyle::SmallIcon, ViewStyle::List, ViewStyle::Report})
    f.list->setViewStyle(style);
  f.list->setColumns({{"CD", 100}, {"Popis", 30}, {"Majitel", 30}});
  f.list->setPictures(nullptr);
  f.list->clear();
  QCOMPARE(f.list->rowCount(), 0);
}

void ListControlTest::rebuildSortsOnceAndKeepsEqualCaptionsInOrder() {
  Fixture f;
  QCOMPARE(f.captions(), kSortedCaptions);

  QSignalSpy resets(f.model(), &QAbstractItemModel::modelReset);
  QSignalSpy inserts(f.model(), &QAbstractItemModel::rowsInserted);
  QSignalSpy moves(f.model(), &QAbstractItemModel::layoutChanged);
  f.list->setRows({makeRow("b", {}, 5, 1), makeRow("A", {}, 5, 2), makeRow("b", {}, 5, 3), makeRow("a", {}, 5, 4),
                   makeRow("b", {}, 5, 5), makeRow("B", {}, 5, 6)});
  QCOMPARE(resets.count(), 1);
  QCOMPARE(inserts.count(), 0);
  QCOMPARE(moves.count(), 0);
  std::vector<std::int64_t> tags;
  for (int i = 0; i < f.list->rowCount(); ++i) tags.push_back(f.list->row(i).tag);
  QCOMPARE(tags, (std::vector<std::int64_t>{4, 2, 1, 3, 5, 6}));
}

namespace {

// The rows handed over as a list of rows and as flat rows come out in the expected order of tags.
void checkOrderEitherWay(Fixture &f, const std::vector<ListRow> &rows, ui::ListRows flat,
                         const std::vector<std::int64_t> &expected) {
  for (const bool asFlatRows : {false, true}) {
    if (asFlatRows)
      f.list->setRows(std::move(flat));
    else
      f.list->setRows(rows);
    std::vector<std::int64_t> tags;
    for (int i = 0; i < f.list->rowCount(); ++i) {
      tags.push_back(f.list->row(i).tag);
      QCOMPARE(f.list->row(i).subItems.at(0), std::to_string(tags.back()));
    }
    QCOMPARE(tags, expected);
  }
}

}  // namespace

// More equal captions than a sort handles by insertion (16), mixed with captions whose keys agree
// in their first bytes and differ only further on: the equal ones keep the order they came in,
// whichever way the rows are handed over, and whether equal captions come one by one or in runs
// (as a search's rows, which share one key).
void ListControlTest::manyEqualCaptionsKeepTheirOrder() {
  for (const int run : {1, 10}) {
    Fixture f;
    std::vector<ListRow> rows;
    ui::ListRows flat;
    const char *const captions[] = {"same name.txt", "stejné jméno s háčky a čárkami 2.jpg", "same name.txt",
                                    "stejné jméno s háčky a čárkami 1.jpg"};
    const auto group = [run](int i) { return (i / run * 7) % 4; };
    for (int i = 0; i < 120; ++i) {
      rows.push_back(makeRow(captions[group(i)], {std::to_string(i)}, catalog::kImageFile, i));
      flat.add(rows.back().caption, {rows.back().subItems[0]}, catalog::kImageFile, i);
    }
    std::vector<std::int64_t> expected;
    for (const int shown : {0, 3, 1}) {  // "same name", then "... 1.jpg", then "... 2.jpg"
      for (int i = 0; i < 120; ++i)
        if (group(i) == shown || (shown == 0 && group(i) == 2)) expected.push_back(i);
    }
    checkOrderEitherWay(f, rows, std::move(flat), expected);
    if (QTest::currentTestFailed()) return;
  }
}

// Rows read back as they were added, though a text the row before has in the same place is kept
// once: texts repeat in the same place, in another place, as the start of a longer one, empty, and
// rows come with more or fewer sub-items than the one before.
void ListControlTest::flatRowsReadBackAsAdded() {
  std::mt19937 random(7);
  const std::vector<std::string> texts = {"", "A\\", "A\\B\\", "DLOUHA_JMENA", "a.txt", "b.txt", "A"};
  std::vector<ListRow> rows;
  ui::ListRows flat;
  for (int i = 0; i < 3000; ++i) {
    ListRow row{texts[random() % texts.size()], {}, int(random() % 3), i};
    for (std::size_t count = random() % 6; count > 0; --count) row.subItems.push_back(texts[random() % texts.size()]);
    if (row.subItems.size() == 1) flat.add(row.caption, {row.subItems[0]}, row.image, row.tag);
    else flat.add(row);
    rows.push_back(std::move(row));
  }
  QCOMPARE(flat.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ListRow back = flat.row(i);
    QCOMPARE(back.caption, rows[i].caption);
    QCOMPARE(back.subItems, rows[i].subItems);
    QCOMPARE(back.image, rows[i].image);
    QCOMPARE(back.tag, rows[i].tag);
  }
}

// What reaches the file system is the row's bytes; only the screen sees the decoded text.
void ListControlTest::captionsShownDecodedWhileRowsKeepBytes() {
  Fixture f;
  const std::string windows1250 = "\x8Elu\x9Dou\xE8k\xFD.txt";
  const std::string utf8 =
      "\xC5\xBD"
      "aba.txt";
  f.list->setRows({makeRow(windows1250.c_str(), {"\x9A\xEC"}), makeRow(utf8.c_str())});
  QCOMPARE(f.list->row(0).caption, utf8);
  QCOMPARE(f.list->row(1).caption, windows1250);
  QCOMPARE(f.list->row(1).subItems.at(0), std::string("\x9A\xEC"));
  QAbstractItemModel *model = f.details()->model();
  QCOMPARE(model->index(0, 0).data().toString(), QString::fromUtf8("Žaba.txt"));
  QCOMPARE(model->index(1, 0).data().toString(), QString::fromUtf8("Žluťoučký.txt"));
  QCOMPARE(model->index(1, 1).data().toString(), QString::fromUtf8("šě"));
}

void ListControlTest::detailsCellsAndHeader() {
  Fixture f;
  QAbstractItemModel *model = f.details()->model();
  QCOMPARE(model->columnCount(), 4);
  const int parent = 1, file = 3;  // "[ .. ]" and "a.txt" in caption order
  QCOMPARE(model->index(file, 1).data().toString(), QString("7"));
  QCOMPARE(model->index(file, 2).data().toString(), QString("3.3.2003"));
  QCOMPARE(model->index(file, 3).data().toString(), QString("a"));
  // The parent row has only its size; the other cells stay empty.
  QCOMPARE(model->index(parent, 1).data().toString(), QString("<DIR>"));
  QVERIFY(!model->index(parent, 2).data().isValid());
  // One picture per row, in the first column only.
  QVERIFY(!model->index(file, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
  QVERIFY(!model->index(file, 1).data(Qt::DecorationRole).isValid());
  // The size and attribute columns are right-aligned, cells and headings alike.
  QCOMPARE(model->index(file, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
  QCOMPARE(model->index(file, 3).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
  QCOMPARE(model->index(file, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignLeft));
  QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
           int(Qt::AlignRight));
  QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("Název"));
  QVERIFY(!model->headerData(1, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());
  QVERIFY(!model->headerData(2, Qt::Horizontal, Qt::DecorationRole).isValid());
  // Read-only: no cell can be edited.
  QVERIFY(!(model->flags(model->index(file, 0)) & Qt::ItemIsEditable));
  QCOMPARE(f.details()->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void ListControlTest::headerClickDoesNotReorder() {
  Fixture f;
  f.show();
  QHeaderView *header = f.details()->horizontalHeader();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 20, 5));
  QCOMPARE(f.captions(), kSortedCaptions);
}

void ListControlTest::selectionIsSingleWholeRowAndShared() {
  Fixture f;
  f.show();
  QTableView *details = f.details();
  QCOMPARE(f.list->selectedRow(), -1);
  QTest::mouseClick(details->viewport(), Qt::LeftButton, {}, f.rowCenter(1));
  QCOMPARE(f.list->selectedRow(), 1);
  QTest::mouseClick(details->viewport(), Qt::LeftButton, Qt::ControlModifier, f.rowCenter(3));
  QCOMPARE(f.list->selectedRow(), 3);
  QCOMPARE(details->selectionModel()->selectedRows().size(), 1);
  QCOMPARE(details->selectionModel()->selectedIndexes().size(), 4);  // the whole row

  // The other views show the same selection.
  f.list->setViewStyle(ViewStyle::List);
  QCOMPARE(f.list->selectedRow(), 3);
  QTest::mouseClick(f.list->currentView()->viewport(), Qt::LeftButton, {}, f.rowCenter(0));
  QCOMPARE(f.list->selectedRow(), 0);
  f.list->setViewStyle(ViewStyle::Report);
  QCOMPARE(f.list->selectedRow(), 0);

  // A click beside the rows ends the selection.
  QTest::mouseClick(details->viewport(), Qt::LeftButton, {}, QPoint(20, details->viewport()->height() - 5));
  QCOMPARE(f.list->selectedRow(), -1);

  f.list->setSelectedRow(4);
  QCOMPARE(f.list->selectedRow(), 4);
  f.list->setSelectedRow(-1);
  QCOMPARE(f.list->selectedRow(), -1);
  // After a rebuild no row is selected.
  f.list->setSelectedRow(2);
  f.list->setRows({makeRow("a"), makeRow("b"), makeRow("c")});
  QCOMPARE(f.list->selectedRow(), -1);
}

// The search's jump only marks the row: the list stays where it was scrolled.
void ListControlTest::markingARowDoesNotScroll() {
  Fixture f;
  std::vector<ListRow> rows;
  for (int i = 0; i < 500; ++i) rows.push_back(makeRow(QByteArray::number(1000 + i).constData()));
  f.list->setRows(std::move(rows));
  f.show();
  QTableView *details = f.details();
  QCOMPARE(details->verticalScrollBar()->value(), 0);
  f.list->setSelectedRow(450);
  QCOMPARE(f.list->selectedRow(), 450);
  QCOMPARE(details->verticalScrollBar()->value(), 0);
}

void ListControlTest::doubleClick_data() { addViewStyleRows(); }

void ListControlTest::doubleClick() {
  QFETCH(ViewStyle, style);
  Fixture f;
  f.show();
  f.list->setViewStyle(style);
  QAbstractItemView *view = f.list->currentView();
  QSignalSpy clicks(f.list.get(), &ListControl::doubleClicked);
  int selectedAtSignal = -2;
  connect(f.list.get(), &ListControl::doubleClicked, this, [&] { selectedAtSignal = f.list->selectedRow(); });
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, f.rowCenter(2));
  QCOMPARE(clicks.count(), 1);
  QCOMPARE(selectedAtSignal, 2);
  QVERIFY(!view->findChild<QLineEdit *>());  // no caption editor opened
  QCOMPARE(f.captions(), kSortedCaptions);

  // On the empty part of the list: the event still comes, with no row selected.
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                     QPoint(view->viewport()->width() - 3, view->viewport()->height() - 3));
  QCOMPARE(clicks.count(), 2);
  QCOMPARE(selectedAtSignal, -1);
}

void ListControlTest::keys_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QList<int>>("characters");
  QTest::addColumn<int>("selectedAfter");  // from row 1, "[ .. ]"
  QTest::newRow("Return") << int(Qt::Key_Return) << "\r" << QList<int>{13} << 1;
  QTest::newRow("Enter") << int(Qt::Key_Enter) << "\r" << QList<int>{13} << 1;
  QTest::newRow("Backspace") << int(Qt::Key_Backspace) << "\b" << QList<int>{8} << 1;
  // A typed letter reaches the owner and then the list's own search by first letters.
  QTest::newRow("letter b") << int(Qt::Key_B) << "b" << QList<int>{'b'} << 4;
  // Arrows are the list's alone.
  QTest::newRow("down") << int(Qt::Key_Down) << "" << QList<int>{} << 2;
  QTest::newRow("escape") << int(Qt::Key_Escape) << "\x1b" << QList<int>{} << 1;
}

void ListControlTest::keys() {
  QFETCH(int, key);
  QFETCH(QString, text);
  QFETCH(QList<int>, characters);
  QFETCH(int, selectedAfter);
  Fixture f;
  f.show();
  QTableView *details = f.details();
  QTest::mouseClick(details->viewport(), Qt::LeftButton, {}, f.rowCenter(1));
  QList<int> received;
  connect(f.list.get(), &ListControl::keyPressed, this, [&](int c) { received << c; });
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(details, &press);
  QCOMPARE(received, characters);
  QCOMPARE(f.list->selectedRow(), selectedAfter);
}

void ListControlTest::homeAndEnd_data() {
  QTest::addColumn<ViewStyle>("style");
  QTest::addColumn<int>("modifiers");
  for (const auto &[name, style] : kViewStyles) {
    QTest::newRow(name) << style << int(Qt::NoModifier);
    QTest::newRow(QByteArray(name) + " with Shift") << style << int(Qt::ShiftModifier);
  }
}

// Home and End go to the first and the last row and bring it into sight; with Shift they select
// as Shift with the arrows does. The table once moved between the columns of the selected row,
// which showed nothing.
void ListControlTest::homeAndEnd() {
  QFETCH(ViewStyle, style);
  QFETCH(int, modifiers);
  Fixture f;
  std::vector<ListRow> rows;
  for (int i = 0; i < 300; ++i) rows.push_back(makeRow(QByteArray::number(1000 + i).constData(), {"1", "2", "3"}));
  f.list->setRows(std::move(rows));
  f.list->setViewStyle(style);
  f.show();
  QAbstractItemView *view = f.list->currentView();
  view->setFocus();
  view->setCurrentIndex(view->model()->index(5, 0));
  const auto inSight = [view](int row) {
    return view->viewport()->rect().intersects(view->visualRect(view->model()->index(row, 0)));
  };
  const auto press = [&](Qt::Key key, int expected) {
    QTest::keyClick(view, key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(view->currentIndex().row(), expected);
    QCOMPARE(f.list->selectedRow(), expected);
    QVERIFY(inSight(expected));
  };
  press(Qt::Key_End, 299);
  press(Qt::Key_Home, 0);
  press(Qt::Key_End, 299);
}

void ListControlTest::newRowsAreSeenFromTheirStart_data() { addViewStyleRows(); }

// A rebuild shows the new rows from the first one and the first column; the views used to keep
// their scrolling, so that a second search showed its hits scrolled sideways.
void ListControlTest::newRowsAreSeenFromTheirStart() {
  QFETCH(ViewStyle, style);
  Fixture f;
  f.list->setColumnWidth(0, 900);  // wider than the list: the details view scrolls sideways
  const auto manyRows = [] {
    std::vector<ListRow> rows;
    for (int i = 0; i < 400; ++i) rows.push_back(makeRow(QByteArray::number(100000 + i).constData(), {"1", "2", "3"}));
    return rows;
  };
  f.list->setRows(manyRows());
  f.list->setViewStyle(style);
  f.show();
  QAbstractItemView *view = f.list->currentView();
  QScrollBar *bars[] = {view->horizontalScrollBar(), view->verticalScrollBar()};
  bool scrolled = false;
  for (QScrollBar *bar : bars) {
    bar->setValue(bar->maximum());
    scrolled = scrolled || bar->value() > bar->minimum();
  }
  QVERIFY(scrolled);
  f.list->setRows(manyRows());
  for (QScrollBar *bar : bars) QCOMPARE(bar->value(), bar->minimum());
}

void ListControlTest::columnWidthsAndMinimums() {
  Fixture f;
  f.show();
  QHeaderView *header = f.details()->horizontalHeader();
  QCOMPARE(f.list->columnCount(), 4);
  QCOMPARE(header->sectionSize(0), 180);
  QCOMPARE(header->sectionSize(3), 50);

  // A width set by the program is kept as given, also below the minimum or negative; the
  // heading shows at least the minimum.
  f.list->setColumnWidth(0, 3);
  f.list->setColumnWidth(1, -7);
  f.list->setColumnWidth(2, 123);
  QCOMPARE(f.list->columnWidth(0), 3);
  QCOMPARE(f.list->columnWidth(1), -7);
  QCOMPARE(f.list->columnWidth(2), 123);
  QCOMPARE(header->sectionSize(0), 10);
  QCOMPARE(header->sectionSize(1), 10);
  QCOMPARE(header->sectionSize(2), 123);

  // Dragging a divider cannot go below the minimum; the dragged width is the current one.
  header->resizeSection(3, 2);
  QCOMPARE(header->sectionSize(3), 5);
  QCOMPARE(f.list->columnWidth(3), 5);
  header->resizeSection(3, 77);
  QCOMPARE(f.list->columnWidth(3), 77);

  // A rebuild keeps the widths.
  f.list->setRows({makeRow("x")});
  QCOMPARE(header->sectionSize(2), 123);
  QCOMPARE(header->sectionSize(3), 77);
  QCOMPARE(f.list->columnWidth(1), -7);
}

void ListControlTest::viewStyles_data() {
  QTest::addColumn<ViewStyle>("style");
  QTest::addColumn<bool>("details");
  QTest::addColumn<int>("viewMode");
  QTest::addColumn<int>("flow");
  QTest::addColumn<int>("iconSize");
  QTest::newRow("large icons") << ViewStyle::Icon << false << int(QListView::IconMode) << int(QListView::LeftToRight)
                               << 32;
  QTest::newRow("small icons") << ViewStyle::SmallIcon << false << int(QListView::ListMode)
                               << int(QListView::LeftToRight) << 16;
  QTest::newRow("list") << ViewStyle::List << false << int(QListView::ListMode) << int(QListView::TopToBottom) << 16;
  QTest::newRow("details") << ViewStyle::Report << true << -1 << -1 << 16;
}

void ListControlTest::viewStyles() {
  QFETCH(ViewStyle, style);
  QFETCH(bool, details);
  QFETCH(int, viewMode);
  QFETCH(int, flow);
  QFETCH(int, iconSize);
  Fixture f;
  f.show();
  f.list->activateWindow();
  f.list->currentView()->setFocus();
  f.list->setViewStyle(style);
  QCOMPARE(f.list->viewStyle(), style);
  QAbstractItemView *view = f.list->currentView();
  QVERIFY(view->isVisible());
  QCOMPARE(view->iconSize(), QSize(iconSize, iconSize));
  QCOMPARE(f.list->focusProxy(), view);
  if (QApplication::focusWidget()) QCOMPARE(QApplication::focusWidget(), view);
  QCOMPARE(qobject_cast<QTableView *>(view) != nullptr, details);
  if (auto *list = qobject_cast<QListView *>(view)) {
    QCOMPARE(int(list->viewMode()), viewMode);
    QCOMPARE(int(list->flow()), flow);
    QVERIFY(list->isWrapping());
    QVERIFY(list->uniformItemSizes());
    QCOMPARE(list->modelColumn(), 0);  // caption and picture only
    QCOMPARE(list->movement(), QListView::Static);
  }
  // Every row is laid out inside the view's area, no row on top of another. In the icon views
  // every row has a whole grid cell: a row is not cut to the width of the last (short) caption.
  QRect previous;
  for (int row = 0; row < f.list->rowCount(); ++row) {
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QVERIFY(rect.isValid());
    QVERIFY(!rect.intersects(previous));
    if (auto *list = qobject_cast<QListView *>(view)) QCOMPARE(rect.size(), list->gridSize());
    previous = rect;
  }
  QVERIFY(!view->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
  QCOMPARE(f.list->selectedRow(), -1);
}

void ListControlTest::largeIconCells_data() {
  QTest::addColumn<int>("pixelSize");
  QTest::addColumn<bool>("bold");
  QTest::newRow("dialog 11 px") << 11 << false;
  QTest::newRow("lists 15 px bold") << 15 << true;
  QTest::newRow("large 24 px bold") << 24 << true;
}

// Every cell of the large-icon view shows its whole picture a little below the cell's top, the
// first row of cells as well as the later ones, and its caption right under the picture, at the
// same height for one- and two-line captions; long names take two lines, also without a blank.
void ListControlTest::largeIconCells() {
  QFETCH(int, pixelSize);
  QFETCH(bool, bold);
  Fixture f;
  QFont font;
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  f.list->setListFont(font);
  const QString twoWords = QString::fromUtf8("Žluťoučký kůň.txt");
  const QString oneLongWord = "dokumentace_projektu_2001.doc";
  std::vector<ListRow> rows = {makeRow(twoWords.toUtf8().constData()), makeRow(oneLongWord.toLatin1().constData())};
  for (int i = 10; i < 20; ++i) rows.push_back(makeRow(("f" + QByteArray::number(i) + ".txt").constData()));
  f.list->setRows(std::move(rows));
  f.list->resize(520, 420);
  f.show();
  f.list->setViewStyle(ViewStyle::Icon);
  auto *view = qobject_cast<QListView *>(f.list->currentView());
  view->selectionModel()->clearCurrentIndex();  // no focus frame among the captions
  QCOMPARE(view->verticalScrollBar()->value(), 0);
  // Measured in device pixels, so that the test holds at any scale factor.
  const QImage shot = view->viewport()->grab().toImage();
  const int ratio = qRound(shot.devicePixelRatio());
  const QColor background = view->viewport()->palette().color(QPalette::Base);
  const std::pair<int, int> picture =
      pictureRows(ui::ImageListLarge().icon(catalog::kImageFile), 32, ratio, background);
  const QFontMetrics metrics(font);

  int checked = 0, firstRowCells = 0, captionTop = -1;
  for (int row = 0; row < f.list->rowCount(); ++row) {
    const QModelIndex index = view->model()->index(row, 0);
    const QString caption = index.data().toString();
    const QRect cell = view->visualRect(index);
    QCOMPARE(cell.size(), view->gridSize());
    QVERIFY(cell.left() >= 0 && cell.top() >= 0);
    for (int other = 0; other < row; ++other)
      QVERIFY(!cell.intersects(view->visualRect(view->model()->index(other, 0))));
    if (!view->viewport()->rect().contains(cell)) continue;
    firstRowCells += cell.top() == 0;
    ++checked;
    const RowRuns runs = inkedRows(shot, QRect(cell.topLeft() * ratio, cell.size() * ratio), background);
    QVERIFY2(runs.size() >= 2, qPrintable(caption));
    // The picture: all its rows, and not glued to the cell's top edge.
    const int pictureTop = runs.front().first - picture.first;
    QVERIFY2(pictureTop >= 2 * ratio, qPrintable(QString("%1: picture at %2").arg(caption).arg(pictureTop)));
    QCOMPARE(runs.front().second - picture.second, pictureTop);
    // The caption: starting at one height in every cell, ending inside the cell.
    const int top = runs[1].first;
    const int bottom = runs.back().second;
    if (captionTop < 0) captionTop = top;
    QVERIFY2(std::abs(top - captionTop) <= std::max(3, metrics.height() / 4) * ratio,
             qPrintable(QString("%1: caption at %2, another at %3").arg(caption).arg(top).arg(captionTop)));
    QVERIFY2(bottom < (cell.height() - 1) * ratio, qPrintable(caption));
    const bool twoLines = caption == twoWords || caption == oneLongWord;
    if (twoLines)
      QVERIFY2(bottom - top + 1 > metrics.lineSpacing() * ratio, qPrintable(caption));
    else
      QVERIFY2(bottom - top + 1 <= metrics.height() * ratio, qPrintable(caption));
  }
  QVERIFY(firstRowCells >= 2);
  QVERIFY(checked > firstRowCells);
}

void ListControlTest::gridLinesFontAndColour() {
  Fixture f;
  f.show();
  QTableView *details = f.details();
  QVERIFY(!f.list->gridLines());
  f.list->setGridLines(true);
  QVERIFY(f.list->gridLines());
  QVERIFY(details->showGrid());
  f.list->setGridLines(false);
  QVERIFY(!details->showGrid());

  QFont big;
  big.setPixelSize(30);
  big.setBold(true);
  f.list->setListFont(big);
  QCOMPARE(f.list->listFont(), big);
  QCOMPARE(details->font(), big);
  // The headings keep the window's font, also when that changes later.
  QHeaderView *header = details->horizontalHeader();
  QCOMPARE(header->font(), f.list->font());
  QVERIFY(!header->font().bold());
  QFont window;
  window.setPixelSize(17);
  f.list->setFont(window);
  QCOMPARE(header->font(), f.list->font());
  QCOMPARE(header->font().pixelSize(), 17);
  QCOMPARE(details->font(), big);
  QVERIFY(details->rowHeight(0) >= QFontMetrics(big).height());
  f.list->setViewStyle(ViewStyle::List);
  QCOMPARE(f.list->currentView()->font(), big);
  QVERIFY(f.list->currentView()->visualRect(f.model()->index(0, 0)).height() >= QFontMetrics(big).height());

  f.list->setListTextColor(Qt::red);
  QCOMPARE(f.list->listTextColor(), QColor(Qt::red));
  QCOMPARE(f.list->currentView()->palette().color(QPalette::Text), QColor(Qt::red));
}

void ListControlTest::resizeIsReported() {
  Fixture f;
  f.show();
  QSignalSpy resized(f.list.get(), &ListControl::resized);
  f.list->resize(321, 222);
  QTRY_VERIFY(resized.count() >= 1);
}

// The pictures the views draw, at every size a view asks for, at the screen's pixel density and
// at twice it: each index its own picture of the whole size, on a transparent background, with
// enough ink to be seen; nothing beyond the 21. The large list gives the same pictures, so that
// a view shows the same whichever list it was handed.
void ListControlTest::picturesAtTheSizesTheViewsAskFor() {
  Fixture f;
  QList<int> sizes;
  for (ViewStyle style : {ViewStyle::Icon, ViewStyle::SmallIcon, ViewStyle::List, ViewStyle::Report}) {
    f.list->setViewStyle(style);
    const int size = f.list->currentView()->iconSize().width();
    if (!sizes.contains(size)) sizes << size;
  }
  for (const int size : sizes) {
    for (const qreal ratio : {1.0, 2.0}) {
      const QSize pixels = QSize(size, size) * ratio;
      QList<QImage> seen;
      for (int index = 0; index < catalog::kImageCount; ++index) {
        const QString what = QString("picture %1 at %2 px, ratio %3").arg(index).arg(size).arg(ratio);
        const QIcon icon = ui::ImageListSmall().icon(index);
        QVERIFY2(!icon.isNull(), qPrintable(what));
        const QPixmap pixmap = icon.pixmap(QSize(size, size), ratio);
        QCOMPARE(pixmap.size(), pixels);
        QCOMPARE(pixmap.devicePixelRatio(), ratio);
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(qAlpha(image.pixel(0, 0)) == 0, qPrintable(what + " has no transparent background"));
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
          for (int x = 0; x < image.width(); ++x) drawn += qAlpha(image.pixel(x, y)) > 128;
        QVERIFY2(drawn * 256 >= 30 * image.width() * image.height(), qPrintable(what + " is nearly empty"));
        QVERIFY2(!seen.contains(image), qPrintable(what + " repeats another"));
        seen << image;
        const QImage large = ui::ImageListLarge().icon(index).pixmap(QSize(size, size), ratio).toImage();
        QCOMPARE(large.convertToFormat(QImage::Format_ARGB32), image);
      }
    }
  }
  QVERIFY(ui::ImageListSmall().icon(catalog::kImageCount).isNull());
  QVERIFY(ui::ImageListLarge().icon(-1).isNull());
}

QTEST_MAIN(ListControlTest)
#include "list_control_test.moc"
