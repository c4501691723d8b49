// The program ends while an update waits for the empty scan's question: the event loop returns,
// the update has stopped, the question is gone, and the catalog's files are as they were.
// A binary of its own: a process ends its event loop only once.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "platform/drives.h"
#include "tests/support/catalog_lines.h"
#include "tests/ui/window_test_scope.h"
#include "ui/change_report/change_report.h"
#include "ui/controls/list_control.h"
#include "ui/main_window/main_window.h"
#include "ui/new_catalog/new_catalog_dialog.h"

namespace {

using testsupport::concat;
using testsupport::fileEntry;

// Every file below `dir`, hidden ones too, with its content: a temporary left behind shows.
QMap<QString, QByteArray> snapshot(const QString &dir) {
  QMap<QString, QByteArray> files;
  QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {{path, "<unreadable>"}};
    files[QDir(dir).relativeFilePath(path)] = file.readAll();
  }
  return files;
}

QMessageBox *openQuestion() {
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->objectName() == "EmptyScanQuestion" && w->isVisible()) return static_cast<QMessageBox *>(w);
  return nullptr;
}

}  // namespace

class UpdateAtQuitTest : public QObject {
  Q_OBJECT

 private slots:
  void quitWhileTheEmptyScanIsAsked() {
    ProgramWindowsScope scope;
    QVERIFY(scope.valid());
    QTemporaryDir disc;  // empty
    platform::DriveTable table;
    table.map('D', disc.path().toStdString(), platform::kDriveCdRom);
    platform::setDrives(table);
    testsupport::writeCatalog("Disk.cd", concat({{"Popis", "Jana"}, fileEntry("a.txt", "1"), {""}}));
    Form1->NactiSoubory();
    const QMap<QString, QByteArray> before = snapshot(QDir::currentPath());

    for (int i = 0; i < Form1->ListView2->rowCount(); ++i)
      if (Form1->ListView2->row(i).caption == "Disk") Form1->ListView2->setSelectedRow(i);
    Form1->Aktualizovat1->trigger();
    QVERIFY(FormCD->isVisible());
    FormCD->ComboBox1->setEditText("D");
    FormCD->Button1->click();
    QTRY_VERIFY_WITH_TIMEOUT(openQuestion() != nullptr, 30000);
    QVERIFY(FormCD->scanning());

    // The program's end, as a session's end brings it: the event loop is ended while the
    // question is open, without asking the windows.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCOMPARE(QCoreApplication::exec(), 0);

    QVERIFY(!FormCD->scanning());
    QCOMPARE(openQuestion(), nullptr);
    QVERIFY(!FormChanges->isVisible());
    QCOMPARE(snapshot(QDir::currentPath()), before);
  }
};

QTEST_MAIN(UpdateAtQuitTest)
#include "update_at_quit_test.moc"
