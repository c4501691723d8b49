// The main window's look survives a restart through the settings file.
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/catalog_lines.h"
#include "tests/ui/window_test_scope.h"
#include "ui/main_window/main_window.h"
#include "ui/app/startup.h"
#include "ui/controls/error_box.h"
#include "ui/controls/list_control.h"

using testsupport::readFile;
using testsupport::writeFile;

class WindowSettingsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<WindowTestScope> m_scope;

 private slots:
  void init() {
    m_scope = std::make_unique<WindowTestScope>();
    QVERIFY(m_scope->valid());
  }

  void cleanup() { m_scope.reset(); }

  // What a file applies, seen through the controls.
  void reading_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("style");  // -1: none of the four buttons down, details view
    QTest::addColumn<bool>("grid1");
    QTest::addColumn<bool>("grid2");
    QTest::addColumn<int>("nameWidth");   // browse-list column 0
    QTest::addColumn<int>("ownerWidth");  // shelf column 2
    QTest::addColumn<int>("shelfWidth");
    const QByteArray full =
        "1\r\n1\r\n1\r\n200\r\n91\r\n101\r\n51\r\n111\r\n31\r\n32\r\n700\r\n500\r\n210\r\n10\r\n20\r\n";
    QTest::newRow("missing file") << QByteArray() << -1 << false << false << 180 << 30 << 172;
    QTest::newRow("all fifteen") << full << 1 << true << true << 200 << 32 << 210;
    QTest::newRow("LF only") << QByteArray(full).replace("\r\n", "\n") << 1 << true << true << 200 << 32 << 210;
    QTest::newRow("CR only") << QByteArray(full).replace("\r\n", "\r") << 1 << true << true << 200 << 32 << 210;
    QTest::newRow("only 2") << QByteArray("2\r\n") << 2 << false << false << 180 << 30 << 172;
    QTest::newRow("first line x") << QByteArray(full).replace(0, 1, "x") << -1 << false << false << 180 << 30 << 172;
    QTest::newRow("first line 7") << QByteArray(full).replace(0, 1, "7") << -1 << true << true << 200 << 32 << 210;
    QTest::newRow("blank around the 1") << QByteArray(full).replace(3, 1, " 1") << 1 << false << true << 200 << 32
                                        << 210;
    QTest::newRow("letters in line 7") << QByteArray(full).replace("111", "abc") << 1 << true << true << 200 << 30
                                       << 172;
  }

  void reading() {
    QFETCH(QByteArray, file);
    QFETCH(int, style);
    QFETCH(bool, grid1);
    QFETCH(bool, grid2);
    QFETCH(int, nameWidth);
    QFETCH(int, ownerWidth);
    QFETCH(int, shelfWidth);
    if (!file.isNull()) writeFile("Diskarta.INI", file.toStdString());
    ui::createWindows();
    QToolButton *buttons[] = {Form1->ToolButton_Large, Form1->ToolButton_Small, Form1->ToolButton_List,
                              Form1->ToolButton_Report};
    for (int i = 0; i < 4; ++i) QCOMPARE(buttons[i]->isChecked(), i == style);
    QCOMPARE(static_cast<int>(Form1->ListView1->viewStyle()), style < 0 ? 3 : style);
    QCOMPARE(Form1->ListView1->gridLines(), grid1);
    QCOMPARE(Form1->ToolButton_Grid1->isChecked(), grid1);
    QCOMPARE(Form1->ListView2->gridLines(), grid2);
    QCOMPARE(Form1->ListView1->columnWidth(0), nameWidth);
    QCOMPARE(Form1->ListView2->columnWidth(2), ownerWidth);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QCOMPARE(Form1->ListView2->width(), shelfWidth);
    QVERIFY(m_scope->errors.isEmpty());
  }

  void windowGeometryAndMinimum() {
    writeFile("Diskarta.INI",
              "3\r\n0\r\n0\r\n-5\r\n90\r\n100\r\n50\r\n100\r\n30\r\n30\r\n100\r\n90\r\n172\r\n-40\r\n33\r\n");
    ui::createWindows();
    // Applied unchanged, as read. (Once shown, the offscreen platform nudges a window whose client
    // area begins left of the screen; a window manager keeps the place, see the end-to-end test.)
    QCOMPARE(Form1->pos(), QPoint(-40, 33));
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QCOMPARE(Form1->ListView1->columnWidth(0), -5);
    QTRY_COMPARE(Form1->outerSize(), QSize(450, 150));  // the minimum, frame included
  }

  // Values at the 32-bit extremes are applied without overflow: the window no larger than the
  // screen has room for and no smaller than its minimum, and that is what the close saves.
  void extremeValues_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("largest") << QByteArray(
        "3\r\n0\r\n0\r\n2147483647\r\n2147483647\r\n2147483647\r\n2147483647\r\n"
        "2147483647\r\n2147483647\r\n2147483647\r\n2147483647\r\n2147483647\r\n"
        "2147483647\r\n2147483647\r\n2147483647\r\n");
    QTest::newRow("smallest") << QByteArray(
        "3\r\n0\r\n0\r\n-2147483648\r\n-2147483648\r\n-2147483648\r\n"
        "-2147483648\r\n-2147483648\r\n-2147483648\r\n-2147483648\r\n-2147483648\r\n"
        "-2147483648\r\n-2147483648\r\n-2147483648\r\n-2147483648\r\n");
    QTest::newRow("mixed") << QByteArray(
        "0\r\n1\r\n1\r\n100\r\n100\r\n100\r\n100\r\n100\r\n100\r\n100\r\n"
        "2147483647\r\n-2147483648\r\n-2147483648\r\n2147483647\r\n-2147483648\r\n");
  }

  void extremeValues() {
    QFETCH(QByteArray, file);
    writeFile("Diskarta.INI", file.toStdString());
    ui::createWindows();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    const QSize room = Form1->screen()->availableGeometry().size().expandedTo(TForm1::kMinimumOuterSize);
    const QSize outer = Form1->outerSize();
    QVERIFY2(outer.width() <= room.width() && outer.height() <= room.height(), "larger than the screen");
    QVERIFY(outer.width() >= 450 && outer.height() >= 150);
    QVERIFY(Form1->ListView2->width() >= 50);
    Form1->close();
    QVERIFY(m_scope->errors.isEmpty());
    std::stringstream saved(readFile("Diskarta.INI"));
    std::vector<int> values;
    for (std::string line; std::getline(saved, line);) values.push_back(std::stoi(line));
    QCOMPARE(values.size(), size_t(15));
    QVERIFY(values[10] <= room.width() && values[11] <= room.height());
  }

  void saveAfterChangesReadsBack() {
    ui::createWindows();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    Form1->ToolButton_List->click();
    Form1->ToolButton_Grid1->click();
    Form1->ListView1->setColumnWidth(1, 123);
    Form1->ListView2->setColumnWidth(1, 77);
    Form1->setOuterSize(QSize(640, 480));
    Form1->move(12, 34);
    Form1->Splitter1->setSizes({200, 400});
    QTest::qWait(20);
    Form1->close();
    QVERIFY(m_scope->errors.isEmpty());
    const std::string saved = readFile("Diskarta.INI");
    QCOMPARE(std::count(saved.begin(), saved.end(), '\n'), 15L);
    QVERIFY(saved.starts_with("2\r\n1\r\n0\r\n180\r\n123\r\n"));
    ui::destroyWindows();

    ui::createWindows();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QVERIFY(Form1->ToolButton_List->isChecked());
    QVERIFY(Form1->ListView1->gridLines());
    QVERIFY(!Form1->ListView2->gridLines());
    QCOMPARE(Form1->ListView1->columnWidth(1), 123);
    QCOMPARE(Form1->ListView2->columnWidth(1), 77);
    QCOMPARE(Form1->outerSize(), QSize(640, 480));
    QCOMPARE(Form1->pos(), QPoint(12, 34));
    QCOMPARE(Form1->ListView2->width(), 200);
    Form1->close();
    QCOMPARE(readFile("Diskarta.INI"), saved);
  }

  void saveThatCannotBeWritten() {
    QVERIFY(QDir().mkdir("Diskarta.INI"));  // a directory where the file should go
    ui::createWindows();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    Form1->close();
    QCOMPARE(m_scope->errors.size(), 1);
    QVERIFY(!Form1->isVisible());  // the program still ends
  }

  // Catalogs that cannot be read get their rows, one box tells of them, and the start goes on
  // to read the settings.
  void shelfErrorStillReadsTheSettings() {
    writeFile("Diskarta.INI", "2\r\n");
    writeFile("locked.cd", "x\r\n");
    // Catalogs that cannot be read: dangling links stand in for locked files.
    QVERIFY(QFile::link("missing-target", "broken.cd"));
    QVERIFY(QFile::link("missing-target", "gone.cd"));
    ui::createWindows();
    Form1->show();
    QTRY_COMPARE(m_scope->errors.size(), 1);
    QCOMPARE(Form1->ListView2->rowCount(), 3);
    QVERIFY(Form1->ToolButton_List->isChecked());
    QCOMPARE(Form1->ListView1->viewStyle(), ui::ViewStyle::List);
  }

  // A settings file its user may read but not write is read, and at close it is reported, not
  // replaced behind the user's back.
  void readOnlySettingsGiveTheBoxAtClose() {
    if (::geteuid() == 0) QSKIP("permission bits do not stop root");
    const std::string look = "2\r\n1\r\n";
    writeFile("Diskarta.INI", look);
    QCOMPARE(::chmod("Diskarta.INI", 0444), 0);
    ui::createWindows();
    QVERIFY(Form1->ToolButton_List->isChecked());
    Form1->close();
    QCOMPARE(m_scope->errors, QStringList{"File access denied."});
    QCOMPARE(readFile("Diskarta.INI"), look);
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 1);
  }

  // A settings file that could not be read is never overwritten; the close says so.
  void unreadableSettingsAreNotOverwritten_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("dangling link") << "dangling link";
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("link to /dev/zero") << "link to /dev/zero";
    QTest::newRow("mode 000") << "mode 000";
  }

  void unreadableSettingsAreNotOverwritten() {
    QFETCH(QString, kind);
    if (kind == "mode 000" && ::geteuid() == 0) QSKIP("permission bits do not stop root");
    if (kind == "dangling link") QVERIFY(QFile::link("look.INI", "Diskarta.INI"));
    if (kind == "fifo") QCOMPARE(::mkfifo("Diskarta.INI", 0644), 0);
    if (kind == "link to /dev/zero") QVERIFY(QFile::link("/dev/zero", "Diskarta.INI"));
    if (kind == "mode 000") {
      writeFile("Diskarta.INI", "2\r\n");
      QCOMPARE(::chmod("Diskarta.INI", 0), 0);
    }
    const QFileInfo before("Diskarta.INI");
    ui::createWindows();
    Form1->close();
    QCOMPARE(m_scope->errors, QStringList{"File access denied."});
    const QFileInfo after("Diskarta.INI");
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.size(), before.size());
    QVERIFY(!QFile::exists("look.INI"));  // nothing made through the dangling link
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 1);
  }
};

QTEST_MAIN(WindowSettingsTest)
#include "window_settings_test.moc"
