// Home and End in the lists of whole rows: the report's changes, both tables of "Vlastnosti",
// the per-catalog table of "Duplicity" and the picture-mode hit list go to the first and the last
// row without scrolling sideways, after a click and after a row the program selected itself;
// and a row the program selects is the current one, from which the arrow keys move on.
#include <QCheckBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

#include "catalog/catalog_diff.h"
#include "catalog/catalog_facts.h"
#include "tests/ui/window_test_scope.h"
#include "ui/change_report/change_report.h"
#include "ui/controls/list_control.h"
#include "ui/duplicates/duplicates_window.h"
#include "ui/main_window/main_window.h"
#include "ui/properties/catalog_properties.h"
#include "ui/search/search_dialog.h"

namespace {

constexpr int kRows = 120;
// A name so long that each list scrolls sideways in a window of its opening size.
std::string longName(int i) { return std::string(300, 'x') + std::to_string(1000 + i) + ".txt"; }

// A window with one list, shown, the list with many rows wider than its view.
struct ListInSight {
  std::unique_ptr<QWidget> window;  // null when the window is one of the program's own
  QAbstractItemView *view = nullptr;
};

ListInSight changeReport() {
  catalog::CatalogDiff diff;
  for (int i = 0; i < kRows; ++i) {
    catalog::Change change{catalog::ChangeKind::kAdded, {}, {}};
    change.after.path = "DATA/" + longName(i);
    change.after.size = std::to_string(i);
    change.after.date = "1.1.2000";
    diff.changes.push_back(change);
  }
  FormChanges->showReport("Disk", std::move(diff));
  FormChanges->show();
  return {nullptr, FormChanges->ListChanges};
}

catalog::CatalogFacts manyLargeFiles() {
  catalog::CatalogFacts facts;
  for (int i = 0; i < int(catalog::kLargestKept); ++i)
    facts.largest.push_back({"DATA\\", longName(i), std::uint32_t(1000000 - i), "1.1.2000"});
  return facts;
}

// "Vlastnosti" with one of its tables, a column of which the user widened past the window.
ListInSight properties(QTableWidget *TFormProperties::*table) {
  auto window = std::make_unique<TFormProperties>(Form1);
  window->showFacts("Disk", manyLargeFiles());
  QTableWidget *view = window.get()->*table;
  // The page that holds the list is the one the user opened.
  auto *pages = window->findChild<QTabWidget *>("PropertiesPages");
  for (int i = 0; i < pages->count(); ++i)
    if (pages->widget(i) == view || pages->widget(i)->isAncestorOf(view)) pages->setCurrentIndex(i);
  view->setColumnWidth(0, 2000);
  window->show();
  return {std::move(window), view};
}

ListInSight duplicatesCatalogs() {
  FormDupes->TableCatalogs->setRowCount(kRows);
  for (int i = 0; i < kRows; ++i)
    for (int c = 0; c < FormDupes->TableCatalogs->columnCount(); ++c)
      FormDupes->TableCatalogs->setItem(i, c, new QTableWidgetItem(QString::number(i)));
  FormDupes->TableCatalogs->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
  FormDupes->TableCatalogs->setColumnWidth(0, 2000);
  FormDupes->show();
  return {nullptr, FormDupes->TableCatalogs};
}

ListInSight hitList() {
  std::vector<ui::ListRow> rows;
  for (int i = 0; i < kRows; ++i) {
    ui::ListRow row;
    row.caption = "CD";
    row.subItems = {"DATA\\" + longName(i) + "\\", longName(i), "1", "1.1.2000", " -a--"};
    rows.push_back(row);
  }
  FormFind->CheckBox1->setChecked(true);
  FormFind->ListView1->setRows(rows);
  FormFind->ListView1->setColumnWidth(1, 2000);
  FormFind->show();
  return {nullptr, FormFind->ListView1->currentView()};
}

using MakeList = std::function<ListInSight()>;

int selectedRow(const QAbstractItemView *view) {
  const QModelIndexList rows = view->selectionModel()->selectedRows();
  return rows.size() == 1 ? rows.first().row() : -1;
}

bool inSight(const QAbstractItemView *view, int row) {
  const QRect cell = view->visualRect(view->model()->index(row, view->currentIndex().column()));
  const QRect viewport = view->viewport()->rect();
  return cell.top() >= viewport.top() && cell.bottom() <= viewport.bottom() + 1 + cell.height() / 2;
}

}  // namespace

Q_DECLARE_METATYPE(MakeList)

// A failed check in the helper ends the test function.
#define press(...)                              \
  do {                                          \
    pressKey(__VA_ARGS__);                      \
    if (QTest::currentTestFailed()) return;     \
  } while (false)

class RowKeysTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ProgramWindowsScope> m_scope;

  // Presses `key` in `view` and checks that `expected` is the current and selected row, in
  // sight, and that the list has not scrolled sideways.
  static void pressKey(QAbstractItemView *view, Qt::Key key, int expected) {
    const int sideways = view->horizontalScrollBar()->value();
    QTest::keyClick(view, key);
    QCOMPARE(view->currentIndex().row(), expected);
    QCOMPARE(selectedRow(view), expected);
    QVERIFY(inSight(view, expected));
    QCOMPARE(view->horizontalScrollBar()->value(), sideways);
  }

 private slots:
  void init() {
    m_scope = std::make_unique<ProgramWindowsScope>();
    QVERIFY(m_scope->valid());
  }
  void cleanup() { m_scope.reset(); }

  void homeAndEndGoToRows_data() {
    QTest::addColumn<MakeList>("make");
    QTest::newRow("change report") << MakeList(changeReport);
    QTest::newRow("largest files") << MakeList([] { return properties(&TFormProperties::ListLargest); });
    QTest::newRow("picture groups") << MakeList([] { return properties(&TFormProperties::ListGroups); });
    QTest::newRow("catalogs of the duplicates") << MakeList(duplicatesCatalogs);
    QTest::newRow("picture-mode hits") << MakeList(hitList);
  }
  void homeAndEndGoToRows() {
    QFETCH(MakeList, make);
    const ListInSight list = make();
    QAbstractItemView *view = list.view;
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    QVERIFY(view->horizontalScrollBar()->maximum() > 0);  // the list can scroll sideways
    const int rows = view->model()->rowCount();
    view->setFocus();
    // A click on the second row, at the left end of the list.
    const QRect second = view->visualRect(view->model()->index(1, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(view->currentIndex().row(), 1);
    press(view, Qt::Key_End, rows - 1);
    press(view, Qt::Key_Home, 0);
    press(view, Qt::Key_End, rows - 1);
    press(view, Qt::Key_Up, rows - 2);
    // Scrolled sideways by the user, the list stays so.
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum() / 2);
    press(view, Qt::Key_Home, 0);
    press(view, Qt::Key_End, rows - 1);
  }

  // The program selects a row (a jump to a hit, a rename, a restore): the arrow keys go on from it.
  void aSelectedRowIsTheCurrentOne() {
    const ListInSight list = hitList();
    QVERIFY(QTest::qWaitForWindowExposed(FormFind));
    QAbstractItemView *view = list.view;
    view->setFocus();
    FormFind->ListView1->setSelectedRow(40);
    QCOMPARE(view->currentIndex().row(), 40);
    press(view, Qt::Key_Down, 41);
    FormFind->ListView1->setSelectedRow(7);
    press(view, Qt::Key_Up, 6);
    FormFind->ListView1->setSelectedRow(7);
    press(view, Qt::Key_End, kRows - 1);
  }
};

QTEST_MAIN(RowKeysTest)
#include "row_keys_test.moc"
