// The change report's list: a change of kind "atributy" shows the letters before and after, paths
// are written as the main window writes them, and a long path takes a bounded column, shortened in the middle, whole in its tooltip, so that the
// sizes and dates stay in a window of the opening size.
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>

#include <memory>

#include "catalog/catalog_diff.h"
#include "tests/ui/window_test_scope.h"
#include "ui/change_report/change_report.h"

namespace {

catalog::DiffSide side(const std::string &path, const std::string &attr, const std::string &size = "10") {
  return {path, size, "1.1.2000 10:00:00", attr, false};
}

}  // namespace

class ChangeReportTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ProgramWindowsScope> m_scope;

  QString cell(int row, int column) const {
    return FormChanges->proxy()->index(row, column).data().toString();
  }

 private slots:
  void init() {
    m_scope = std::make_unique<ProgramWindowsScope>();
    QVERIFY(m_scope->valid());
  }
  void cleanup() { m_scope.reset(); }

  void attributeLettersBeforeAndAfter() {
    catalog::CatalogDiff diff;
    diff.changes.push_back({catalog::ChangeKind::kAttributes, side("DATA/a.txt", " -a--"), side("DATA/a.txt", " ra--")});
    diff.changes.push_back({catalog::ChangeKind::kChanged, side("b.txt", " -a--"), side("b.txt", " -a--", "20")});
    diff.changes.push_back({catalog::ChangeKind::kAdded, {}, side("c.txt", " -a--")});
    catalog::DiffSide folder = side("DATA/FOTO", "d----", "");
    folder.directory = true;
    diff.changes.push_back({catalog::ChangeKind::kRemoved, folder, {}});
    FormChanges->showReport("Disk", diff);
    // Paths as the main window writes them, a folder's ending in a backslash.
    QCOMPARE(cell(0, TFormChanges::kPath), QString("DATA\\a.txt"));
    QCOMPARE(cell(3, TFormChanges::kPath), QString("DATA\\FOTO\\"));
    QCOMPARE(FormChanges->proxy()->headerData(TFormChanges::kOldAttr, Qt::Horizontal).toString(),
             QString("Atribut před"));
    QCOMPARE(FormChanges->proxy()->headerData(TFormChanges::kNewAttr, Qt::Horizontal).toString(),
             QString("Atribut po"));
    QCOMPARE(cell(0, TFormChanges::kKind), QString("atributy"));
    QCOMPARE(cell(0, TFormChanges::kOldAttr), QString(" -a--"));
    QCOMPARE(cell(0, TFormChanges::kNewAttr), QString(" ra--"));
    // Letters that did not change, or one side only, are no news.
    for (int row : {1, 2}) {
      QCOMPARE(cell(row, TFormChanges::kOldAttr), QString());
      QCOMPARE(cell(row, TFormChanges::kNewAttr), QString());
    }
  }

  void aLongPathKeepsTheSizesInSight() {
    const std::string longPath = std::string(120, 'a') + "/" + std::string(120, 'b') + "/konec.txt";
    catalog::CatalogDiff diff;
    diff.changes.push_back({catalog::ChangeKind::kChanged, side(longPath, " -a--"), side(longPath, " -a--", "99")});
    FormChanges->showReport("Disk", diff);
    FormChanges->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormChanges));
    QTableView *list = FormChanges->ListChanges;
    // Written as the main window writes a path.
    const QString shown = QString::fromStdString(longPath).replace('/', '\\');
    QCOMPARE(cell(0, TFormChanges::kPath), shown);
    QCOMPARE(FormChanges->proxy()->index(0, TFormChanges::kPath).data(Qt::ToolTipRole).toString(), shown);
    QCOMPARE(list->textElideMode(), Qt::ElideMiddle);
    QVERIFY(list->columnWidth(TFormChanges::kPath) <= list->fontMetrics().averageCharWidth() * 28);
    // The new size and date lie inside the list's view at the opening size.
    QHeaderView *header = list->horizontalHeader();
    const int newDateEnd = header->sectionViewportPosition(TFormChanges::kNewDate) + header->sectionSize(TFormChanges::kNewDate);
    QVERIFY2(newDateEnd <= list->viewport()->width(),
             qPrintable(QString("%1 > %2").arg(newDateEnd).arg(list->viewport()->width())));
  }
};

QTEST_MAIN(ChangeReportTest)
#include "change_report_test.moc"
