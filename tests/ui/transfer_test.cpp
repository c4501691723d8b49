// The shelf's "Exportovat ..." and "Importovat ..." and the search dialog's "Uložit výsledky ...":
// each dialog as the user fills it, and the files and catalogs that come of it.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QFile>
#include <QPushButton>
#include <QAbstractButton>
#include <QMessageBox>

#include <functional>
#include <memory>
#include <string>

#include "tests/support/catalog_lines.h"
#include "tests/ui/window_test_scope.h"
#include "ui/main_window/import_details_dialog.h"
#include "ui/main_window/main_window.h"
#include "ui/search/search_dialog.h"
#include "ui/controls/list_control.h"

namespace {

void selectShelfRow(const std::string &caption) {
  for (int i = 0; i < Form1->ListView2->rowCount(); ++i)
    if (Form1->ListView2->row(i).caption == caption) Form1->ListView2->setSelectedRow(i);
}

// The file dialog that a handler opened, once it is there.
QDialog *openedFileDialog(const char *name) {
  QFileDialog *dialog = nullptr;
  if (!QTest::qWaitFor([&] { return (dialog = Form1->findChild<QFileDialog *>(name)) != nullptr; })) return nullptr;
  return dialog;
}

QFileDialog *files(QDialog *dialog) { return static_cast<QFileDialog *>(dialog); }

// Fills the import's names once their dialog is up (it comes after the file dialog has gone).
void whenDetailsAsked(const std::function<void(TImportDetails *)> &fill) {
  auto *poll = new QTimer(Form1);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, fill] {
    if (auto *details = qobject_cast<TImportDetails *>(QApplication::activeModalWidget())) {
      poll->deleteLater();
      poll->stop();
      fill(details);
    }
  });
  poll->start(5);
}

// Answers the question box `objectName` with the button `answer` once it is up; `offered` gets
// the text of its default button.
void whenAsked(const QString &objectName, const QString &answer, QString *offered = nullptr) {
  auto *poll = new QTimer(Form1);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, objectName, answer, offered] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (box == nullptr || box->objectName() != objectName) return;
    poll->deleteLater();
    poll->stop();
    if (offered && box->defaultButton()) *offered = box->defaultButton()->text();
    for (QAbstractButton *button : box->buttons())
      if (button->text() == answer) button->click();
  });
  poll->start(5);
}

}  // namespace

class TransferTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<WindowTestScope> m_scope;

 private slots:
  void init() {
    m_scope = std::make_unique<WindowTestScope>();
    QVERIFY(m_scope->valid());
    testsupport::writeCatalog(
        "Disk.cd",
        testsupport::concat(
            {{"popis", "já"}, testsupport::dirEntry("Fotky"), testsupport::fileEntry("léto.jpg", "-1"), {""}, {""}}));
    ui::createWindows();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
  }

  void cleanup() { m_scope.reset(); }

  // The filter chosen decides the format; a name typed without the ending gets it.
  void exportsInTheFormatOfTheChosenFilter() {
    selectShelfRow("Disk");
    Form1->Exportovat1->trigger();
    QDialog *dialog = openedFileDialog("ExportDialog");
    QVERIFY(dialog != nullptr);
    QCOMPARE(files(dialog)->nameFilters().size(), 4);
    files(dialog)->selectNameFilter("CSV (*.csv)");
    files(dialog)->selectFile("vystup");
    dialog->accept();
    QVERIFY(m_scope->errors.isEmpty());
    QCOMPARE(QString::fromStdString(testsupport::readFile("vystup.csv")),
             QString::fromUtf8("path,name,size,date,date_text,attributes\r\n,Fotky,,2002-02-02T10:00:00,2.2.2002 10:00:00,"
                               "d----\r\nFotky,léto.jpg,4294967295,2000-01-01T00:00:00,1.1.2000, -a--\r\n"));
  }

  // The open dialog, then the names, the description proposed from the export's root.
  void importsAnExportUnderTheNameGiven() {
    testsupport::writeFile("scan.json", "[1,2,{},[{\"name\":\"/srv/nas\"},{\"name\":\"a\",\"asize\":2}]]");
    Form1->Importovat1->trigger();
    QDialog *dialog = openedFileDialog("ImportDialog");
    QVERIFY(dialog != nullptr);
    QString proposed;
    whenDetailsAsked([&](TImportDetails *details) {
      proposed = details->EditDescription->text();
      details->EditName->setText(QString::fromUtf8("Nový NAS"));
      details->EditOwner->setText("admin");
      details->accept();
    });
    files(dialog)->selectFile("scan.json");
    dialog->accept();
    QTRY_VERIFY(Form1->findChild<TImportDetails *>() == nullptr && !proposed.isEmpty());
    QCOMPARE(proposed, QString("ncdu: /srv/nas"));
    QVERIFY(m_scope->errors.isEmpty());
    const testsupport::Lines lines = testsupport::catalogLines("Nový NAS.cd");
    QCOMPARE(lines.size(), std::size_t(7));
    QCOMPARE(lines[1], std::string("admin"));
    bool onShelf = false;
    for (int i = 0; i < Form1->ListView2->rowCount(); ++i) onShelf |= Form1->ListView2->row(i).caption == "Nový NAS";
    QVERIFY(onShelf);
  }

  // A file that breaks after its root: the box says where, and the catalog of the name given
  // stays as it was.
  void refusesAFileThatIsNoExport() {
    const std::string old = testsupport::readFile("Disk.cd");
    testsupport::writeFile("bad.json", "[1,2,{},[{\"name\":\"/\"},]]");
    Form1->Importovat1->trigger();
    QDialog *dialog = openedFileDialog("ImportDialog");
    QVERIFY(dialog != nullptr);
    whenDetailsAsked([](TImportDetails *details) {
      details->EditName->setText("Disk");
      whenAsked("ImportReplaceQuestion", "Ano");
      details->accept();
    });
    files(dialog)->selectFile("bad.json");
    dialog->accept();
    QTRY_COMPARE(m_scope->errors.size(), 1);
    QVERIFY2(m_scope->errors[0].contains("bajt 22"), qPrintable(m_scope->errors[0]));
    QCOMPARE(testsupport::readFile("Disk.cd"), old);
  }

  // An import under the name of a catalog asks first, "Ne" by default; "Ano" keeps the replaced
  // catalog as the backup.
  void importOntoAnExistingCatalogAsks() {
    const std::string old = testsupport::readFile("Disk.cd");
    testsupport::writeFile("scan.json", "[1,2,{},[{\"name\":\"/srv/nas\"},{\"name\":\"a\",\"asize\":2}]]");
    for (const QString &answer : {QStringLiteral("Ne"), QStringLiteral("Ano")}) {
      Form1->Importovat1->trigger();
      QDialog *dialog = openedFileDialog("ImportDialog");
      QVERIFY(dialog != nullptr);
      QString offered;
      whenDetailsAsked([&](TImportDetails *details) {
        details->EditName->setText("Disk");
        whenAsked("ImportReplaceQuestion", answer, &offered);
        details->accept();
      });
      files(dialog)->selectFile("scan.json");
      dialog->accept();
      QTRY_VERIFY(Form1->findChild<TImportDetails *>() == nullptr && !offered.isEmpty());
      QCOMPARE(offered, QString("Ne"));
      QVERIFY(m_scope->errors.isEmpty());
      if (answer == "Ne") {
        QCOMPARE(testsupport::readFile("Disk.cd"), old);
        QVERIFY(!QFile::exists("Disk.cd.bak"));
      } else {
        QTRY_COMPARE(testsupport::catalogLines("Disk.cd").at(0), std::string("ncdu: /srv/nas"));
        QCOMPARE(testsupport::readFile("Disk.cd.bak"), old);
      }
    }
  }

  void savesTheHitsOfTheSearchAsCsv() {
    FormFind->ListView1->setRows(
        std::vector<ui::ListRow>{{"Disk", {"Fotky\\", "léto.jpg", "-1", "1.1.2000", " -a--"}, 0, 0},
                                 {"Disk", {"", "[Fotky]", "<DIR>", "2.2.2002", "d----"}, 0, 0}});
    FormFind->saveHits("hits.csv");
    QCOMPARE(QString::fromStdString(testsupport::readFile("hits.csv")),
             QString::fromUtf8("catalog,path,name,size,date,date_text,attributes\r\nDisk,Fotky,léto.jpg,4294967295,"
                               "2000-01-01T00:00:00,1.1.2000, -a--\r\nDisk,,Fotky,,2002-02-02T00:00:00,2.2.2002,d----\r\n"));
  }
};

QTEST_MAIN(TransferTest)
#include "transfer_test.moc"
