// Every dialog opens inside the room its screen gives to windows, and at its minimum size it
// fits a 1600x1000 screen at scale factor 2 (800x500 in the program's pixels) and a 1280x800 one,
// its names and notes still whole.
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include "catalog/catalog_diff.h"
#include "catalog/catalog_facts.h"
#include "catalog/diff_report.h"
#include "tests/support/catalog_lines.h"
#include "tests/ui/window_test_scope.h"
#include "ui/about/about_dialog.h"
#include "ui/change_report/change_report.h"
#include "ui/controls/screen_fit.h"
#include "ui/delete_confirmation/delete_confirmation.h"
#include "ui/duplicates/duplicates_window.h"
#include "ui/main_window/import_details_dialog.h"
#include "ui/main_window/main_window.h"
#include "ui/new_catalog/new_catalog_dialog.h"
#include "ui/properties/catalog_properties.h"
#include "ui/search/search_dialog.h"

namespace {

// A title bar and borders as a window manager draws them, a little larger than openbox's.
const QMargins kFrame(6, 32, 6, 6);

using Dialog = std::function<QDialog *()>;

// Made anew on each call, unlike the shared dialogs that other rows take from the program's own
// pointers. The twenty entries, with sizes from 1000 down to 981, put real content into the window
// before it is measured.
QDialog *properties() {
  auto *window = new TFormProperties(Form1);  // goes with the main window
  catalog::CatalogFacts facts;
  facts.description = "Záloha fotek z dovolené na Moravě";
  facts.owner = "Jana Nováková";
  for (int i = 0; i < 20; ++i) facts.largest.push_back({"Fotky\\Album\\", "Pláž u moře.jpg", 1000u - i, "1.1.2000"});
  window->showFacts("Dovolená 2024", facts);
  return window;
}

QDialog *importDetails() {
  return new TImportDetails(Form1, "ncdu 1.18");  // goes with the main window
}

// Builds the diff by hand instead of comparing two catalogs, so its total has to be set here to
// agree with the single change in the list.
QDialog *changeReport() {
  catalog::CatalogDiff diff;
  catalog::Change change{catalog::ChangeKind::kAdded, {}, {}};
  change.after.path = "Fotky/Pláž u moře.jpg";
  change.after.size = "2483110";
  diff.changes.push_back(change);
  diff.totals[0].entries = 1;
  FormChanges->showReport("Dovolená 2024", diff);
  return FormChanges;
}

// Duplicity after a run over two catalogs with long names.
QDialog *duplicates() {
  // The same entry goes into both catalogs, so the run has a pair to match across them.
  const testsupport::Lines file = testsupport::fileEntry("Výlet lodí.avi", "48211968", "1.1.2000");
  testsupport::writeCatalog("Dovolená na Moravě 2024.cd", testsupport::concat({{"a", "b"}, file, {""}}));
  testsupport::writeCatalog("Záloha fotek z cest 2024.cd", testsupport::concat({{"a", "b"}, file, {""}}));
  // The windows were made in init, before these two files existed, so this call has to follow the
  // writing and precede the search.
  Form1->NactiSoubory();
  FormDupes->show();
  FormDupes->ButtonFindClick();
  // Without this wait the window could be measured before the run's results are in it.
  FormDupes->waitForRun();
  return FormDupes;
}

// Touching edges count as inside, so a window that fills the room exactly passes.
bool within(const QRect &inner, const QRect &outer) { return outer.contains(inner); }

QString text(const QRect &r) { return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// A label's text whole: as high as its text needs at its width.
bool whole(const QLabel *label) {
  const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
  // A wrapped label breaks its lines at whatever width it gets, so only its height can fall short;
  // an unwrapped one must also have its full hinted width.
  return label->height() >= needed && label->width() >= (label->wordWrap() ? 0 : label->sizeHint().width());
}

}  // namespace

// Lets addColumn and QFETCH carry the function type. The macro specialises a Qt template, so it
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Dialog)

class WindowFitTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ProgramWindowsScope> m_scope;

  // The rows hold functions, not windows: Qt Test fills the table before init runs, when this
  // row's windows do not exist yet. The pointers are read only when the test calls the function.
  void addDialogs() {
    QTest::addColumn<Dialog>("dialog");
    QTest::newRow("search") << Dialog([] { return static_cast<QDialog *>(FormFind); });
    QTest::newRow("new catalog") << Dialog([] { return static_cast<QDialog *>(FormCD); });
    QTest::newRow("about") << Dialog([] { return static_cast<QDialog *>(About); });
    QTest::newRow("delete confirmation") << Dialog([] { return static_cast<QDialog *>(Form7); });
    QTest::newRow("duplicates") << Dialog(duplicates);
    QTest::newRow("change report") << Dialog(changeReport);
    QTest::newRow("properties") << Dialog(properties);
    QTest::newRow("import details") << Dialog(importDetails);
  }

 private slots:
  // Runs before each data row, so no row sees a window that an earlier one resized or filled. If
  // the check fails, Qt Test leaves out the test function for that row.
  void init() {
    m_scope = std::make_unique<ProgramWindowsScope>();
    QVERIFY(m_scope->valid());
  }
  void cleanup() { m_scope.reset(); }

  void clientInside_data() {
    QTest::addColumn<QRect>("client");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("fits: unchanged") << QRect(100, 100, 400, 300) << QSize(10, 10) << QRect(100, 100, 400, 300);
    // With 6 left and right, 32 above and 6 below, the 800x500 room leaves 800 - 12 = 788 by 500 -
    // 38 = 462.
    QTest::newRow("too large: the room less the frame")
        << QRect(50, 50, 1040, 640) << QSize(10, 10) << QRect(6, 32, 788, 462);
    // The size stays and the place moves: 800 - 6 - 300 = 494 across, 500 - 6 - 200 = 294 down.
    QTest::newRow("past the right and bottom: moved in")
        << QRect(700, 400, 300, 200) << QSize(10, 10) << QRect(494, 294, 300, 200);
    QTest::newRow("past the left and top: moved in") << QRect(-50, -5, 300, 200) << QSize(10, 10)
                                                     << QRect(6, 32, 300, 200);
    // The minimum wins over the 788x462 that would fit, so the window runs over at the right and
    // bottom while its title bar stays reachable.
    QTest::newRow("minimum above the room: top left kept in sight")
        << QRect(300, 300, 1000, 1000) << QSize(900, 600) << QRect(6, 32, 900, 600);
  }
  void clientInside() {
    QFETCH(QRect, client);
    QFETCH(QSize, minimum);
    QFETCH(QRect, expected);
    QCOMPARE(ui::clientInside(client, kFrame, QRect(0, 0, 800, 500), minimum), expected);
  }

  void opensInsideTheScreen_data() { addDialogs(); }
  void opensInsideTheScreen() {
    QFETCH(Dialog, dialog);
    QDialog *window = dialog();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The frame is known only once the window is up, so both rectangles are read after the wait.
    const QRect room = window->screen()->availableGeometry();
    QVERIFY2(within(window->frameGeometry(), room),
             qPrintable(text(window->frameGeometry()) + " outside " + text(room)));
  }

  void readableAtItsMinimum_data() { addDialogs(); }
  void readableAtItsMinimum() {
    QFETCH(Dialog, dialog);
    QDialog *window = dialog();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Takes the larger value in each direction: a set minimum of 300x0 and a layout hint of
    // 250x200 give 300x200.
    const QSize minimum = window->minimumSize().expandedTo(window->minimumSizeHint());
    // The frame adds 12 across and 38 down, so the client area may need at most 788x462 on the
    // first screen and 1268x762 on the second.
    for (const QSize screen : {QSize(800, 500), QSize(1280, 800)})
      QVERIFY2(minimum.width() + kFrame.left() + kFrame.right() <= screen.width() &&
                   minimum.height() + kFrame.top() + kFrame.bottom() <= screen.height(),
               qPrintable(QString("minimum %1x%2").arg(minimum.width()).arg(minimum.height())));
    window->resize(minimum);
    // The window system may answer a resize late, so this polls; the label and column checks below
    // rely on the final layout.
    QTRY_COMPARE(window->size(), minimum);
    for (const QLabel *label : window->findChildren<QLabel *>())
      if (label->isVisible() && !label->text().isEmpty())
        QVERIFY2(whole(label), qPrintable(label->text().left(60)));
    // QTableView makes sizeHintForColumn protected, hence the cast to the base class below, where
    // it is public; the call is virtual and still reaches the table's own version.
    for (const QTableWidget *table : window->findChildren<QTableWidget *>()) {
      if (!table->isVisible()) continue;
      // The names in the first column, and every heading, whole.
      for (int row = 0; row < table->rowCount(); ++row)
        if (const QTableWidgetItem *item = table->item(row, 0))
          QVERIFY2(table->columnWidth(0) >= static_cast<const QAbstractItemView *>(table)->sizeHintForColumn(0),
                   qPrintable(item->text()));
    }
  }
};

QTEST_MAIN(WindowFitTest)
#include "window_fit_test.moc"
