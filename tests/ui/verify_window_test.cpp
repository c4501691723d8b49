// The verify window as a user meets it: "Ověřit ..." in the shelf's menu, a verify of a damaged
// disc sorted by kind, filtered, sorted and saved as CSV, a stopped verify offered and continued,
// and the last verify among the catalog's facts.
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>

#include <cstdio>
#include <memory>

#include "catalog/checksum_scan.h"
#include "catalog/disc_verify.h"
#include "catalog/verify_state.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"
#include "tests/ui/window_test_scope.h"
#include "ui/controls/report_table.h"
#include "ui/properties/catalog_properties.h"
#include "ui/verify_report/last_verify_line.h"
#include "ui/verify_report/verify_table_model.h"
#include "ui/verify_report/verify_window.h"

namespace {

const std::time_t kThen = fixture::utc(2010, 5, 6, 7, 8, 9);

// Stops a verify at its third question, after a file or two.
struct StopEarly : catalog::HashObserver {
  int asked = 0;
  bool cancelRequested() override { return ++asked > 3; }
};

}  // namespace

class VerifyWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ProgramWindowsScope> m_scope;

  std::string disc() const { return QDir::current().absoluteFilePath("disc").toStdString(); }
  void file(const std::string &relative, const std::string &content) {
    testsupport::writeFile(disc() + "/" + relative, content);
    fixture::setMtime(disc() + "/" + relative, kThen);
  }
  // A disc catalogued with checksums, then damaged: a flipped byte with its date kept, a file
  // gone and a new one.
  void makeDamagedDisc() {
    fixture::makeDir(disc());
    fixture::makeDir(disc() + "/Fotky");
    for (int i = 0; i < 6; ++i) file("Fotky/snímek " + std::to_string(i) + ".jpg", std::string(20000 + 3000 * i, char('a' + i)));
    file("zmizí.txt", "gone");
    QCOMPARE(catalog::createCatalogWithChecksums(disc(), "Archiv", "", "", nullptr, nullptr, 2),
             catalog::ChecksumScanEnd::kComplete);
    std::string bytes = testsupport::readFile(disc() + "/Fotky/snímek 2.jpg");
    bytes[777] ^= 0x10;
    file("Fotky/snímek 2.jpg", bytes);
    std::remove((disc() + "/zmizí.txt").c_str());
    file("nový.txt", "new");
  }
  TFormVerify *openWindow() {
    Form1->verifyCatalogDisc("Archiv", QString::fromStdString(disc()));
    return Form1->findChild<TFormVerify *>();
  }
  static void runToEnd(TFormVerify *window, QPushButton *button) {
    QVERIFY(button->isVisible() && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!window->verifying(), 30000);
  }
  static QString cell(TFormVerify *window, int row, int column) {
    return window->Report->proxy->index(row, column).data().toString();
  }

 private slots:
  void init() {
    m_scope = std::make_unique<ProgramWindowsScope>();
    QVERIFY(m_scope->valid());
  }
  void cleanup() { m_scope.reset(); }

  void shelfMenuOffersVerifyAfterTheDesignedEntries() {
    const QList<QAction *> entries = Form1->PopupMenu2->actions();
    const qsizetype properties = entries.indexOf(Form1->Vlastnosti1);
    QVERIFY(properties >= 0);
    QCOMPARE(entries.value(properties + 1), Form1->Overit1);
    QCOMPARE(Form1->Overit1->text(), QStringLiteral("Ověřit ..."));
  }

  void catalogWithoutChecksumsIsTold() {
    testsupport::writeFile("Prosté.cd", "");
    Form1->verifyCatalogDisc("Prosté");
    QCOMPARE(m_scope->notices.size(), 1);
    QVERIFY(m_scope->notices[0].contains("nemá kontrolní součty"));
    QVERIFY(Form1->findChild<TFormVerify *>() == nullptr);
  }

  void damagedDiscIsReportedByKind() {
    makeDamagedDisc();
    TFormVerify *window = openWindow();
    QVERIFY(window && window->isVisible());
    QVERIFY(!window->ButtonResume->isEnabled());
    runToEnd(window, window->ButtonVerify);
    QVERIFY(m_scope->errors.isEmpty());
    QCOMPARE(window->Report->summary->text(),
             QStringLiteral("v pořádku: 5, poškozený: 1, změněný: 0, chybí: 1, nový: 1, nečitelný: 0"));
    QCOMPARE(window->Report->proxy->rowCount(), 8);
    // The filter by kind shows exactly the damaged file.
    window->Report->kindChoice->setCurrentIndex(window->Report->kindChoice->findData(int(catalog::VerifyKind::kDamaged)));
    QCOMPARE(window->Report->proxy->rowCount(), 1);
    QCOMPARE(cell(window, 0, VerifyTableModel::kPath), QStringLiteral("Fotky/snímek 2.jpg"));
    QCOMPARE(cell(window, 0, VerifyTableModel::kKind), QStringLiteral("poškozený"));
    window->Report->kindChoice->setCurrentIndex(0);
    // Sizes sort as numbers: 4 bytes, 3, then the pictures from 20000 on.
    window->Report->list->sortByColumn(VerifyTableModel::kSize, Qt::AscendingOrder);
    QCOMPARE(cell(window, 0, VerifyTableModel::kPath), QStringLiteral("nový.txt"));
    QCOMPARE(cell(window, 1, VerifyTableModel::kPath), QStringLiteral("zmizí.txt"));
    QCOMPARE(cell(window, 7, VerifyTableModel::kSize), QStringLiteral("35\u00A0000"));
    // The CSV holds every file of the report.
    QVERIFY(window->ButtonSave->isEnabled());
    window->saveReport("zpráva.csv");
    const std::string csv = testsupport::readFile("zpráva.csv");
    QVERIFY(csv.starts_with("kind,path,size,offset,error\r\n"));
    QVERIFY(csv.find("poškozený,Fotky/snímek 2.jpg,26000,,\r\n") != std::string::npos);
    QCOMPARE(std::count(csv.begin(), csv.end(), '\n'), 9);
    // The catalog's facts tell of the verify.
    TFormProperties properties(Form1);
    ui::addLastVerifyLine(&properties, "Archiv");
    const QLabel *line = properties.findChild<QLabel *>("LabelLastVerify");
    QVERIFY(line);
    QVERIFY(line->text().startsWith("Poslední ověření: "));
    QVERIFY(line->text().endsWith(", v pořádku: 5, poškozený: 1, změněný: 0, chybí: 1, nový: 1, nečitelný: 0"));
  }

  void stoppedVerifyIsOfferedAndContinued() {
    makeDamagedDisc();
    StopEarly stop;
    QVERIFY(!catalog::verifyDisc("Archiv", disc(), 1, nullptr, &stop).complete);
    TFormVerify *window = openWindow();
    QVERIFY(window->ButtonResume->isEnabled());
    QVERIFY(window->LabelResume->text().contains("bylo přerušeno"));
    runToEnd(window, window->ButtonResume);
    QVERIFY(window->report().resumed);
    QVERIFY(window->report().complete);
    QCOMPARE(window->Report->summary->text(),
             QStringLiteral("v pořádku: 5, poškozený: 1, změněný: 0, chybí: 1, nový: 1, nečitelný: 0\n"
                            "Navázáno na přerušené ověřování."));
    // Nothing is left to continue; the report shown stands for the last verify.
    QVERIFY(!window->ButtonResume->isEnabled());
    QVERIFY(window->LabelResume->isHidden());
    // Opened again for another catalog and back, the window tells of the last verify.
    window->openFor("Jiný");
    window->openFor("Archiv");
    QVERIFY(window->LabelResume->text().startsWith("Naposledy ověřeno: "));
  }
};

QTEST_MAIN(VerifyWindowTest)
#include "verify_window_test.moc"
