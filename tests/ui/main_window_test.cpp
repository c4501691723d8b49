// The main window: the shelf, opening catalogs, browsing, the view buttons and deleting.
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

#include "catalog/records.h"
#include "platform/drives.h"
#include "tests/support/catalog_lines.h"
#include "tests/ui/window_test_scope.h"
#include "ui/main_window/main_window.h"
#include "ui/new_catalog/new_catalog_dialog.h"
#include "ui/delete_confirmation/delete_confirmation.h"
#include "ui/app/startup.h"
#include "ui/controls/error_box.h"
#include "ui/controls/font_dialog.h"
#include "ui/controls/list_control.h"

namespace {

using testsupport::concat;
using testsupport::dirEntry;
using testsupport::fileEntry;
using testsupport::writeCatalog;

const testsupport::Lines kEnd = {""};

// Root: DIR (with SUB holding deep.txt, and f.txt), [a] (holding inner.txt), " .. " (holding x),
// [x].txt, !a.txt, a.txt.
void writeSampleCatalog(const std::string &name) {
  writeCatalog(name + ".cd", concat({{"Popis vzorku", "Majitel vzorku"},
                                     dirEntry("DIR"),
                                     dirEntry("SUB"),
                                     fileEntry("deep.txt"),
                                     kEnd,
                                     fileEntry("f.txt"),
                                     kEnd,
                                     dirEntry("[a]"),
                                     fileEntry("inner.txt"),
                                     kEnd,
                                     dirEntry(" .. "),
                                     fileEntry("x"),
                                     kEnd,
                                     fileEntry("[x].txt"),
                                     fileEntry("!a.txt"),
                                     fileEntry("a.txt"),
                                     kEnd}));
}

std::vector<std::string> captions(const ui::ListControl *list) {
  std::vector<std::string> all;
  for (int i = 0; i < list->rowCount(); ++i) all.push_back(list->row(i).caption);
  return all;
}

int rowOf(const ui::ListControl *list, const std::string &caption) {
  for (int i = 0; i < list->rowCount(); ++i)
    if (list->row(i).caption == caption) return i;
  return -1;
}

void select(ui::ListControl *list, const std::string &caption) {
  const int row = rowOf(list, caption);
  QVERIFY2(row >= 0, caption.c_str());
  list->setSelectedRow(row);
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<WindowTestScope> m_scope;

  void start() {
    ui::createWindows();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
  }

 private slots:
  void init() {
    m_scope = std::make_unique<WindowTestScope>();
    QVERIFY(m_scope->valid());
  }

  void cleanup() { m_scope.reset(); }

  void startsAsDesigned() {
    start();
    QCOMPARE(Form1->windowTitle(), QString("Diskarta"));
    QCOMPARE(Form1->panel(0).label->text(), QString());
    QCOMPARE(Form1->panel(1).label->text(), QString());
    QCOMPARE(Form1->ListView1->rowCount(), 0);
    QCOMPARE(Form1->ListView1->viewStyle(), ui::ViewStyle::Report);
    for (QToolButton *b : {Form1->ToolButton_Large, Form1->ToolButton_Small, Form1->ToolButton_List,
                           Form1->ToolButton_Report, Form1->ToolButton_Grid1, Form1->ToolButton_Grid2})
      QVERIFY(!b->isChecked());
    QVERIFY(Form1->ListView1->currentView()->hasFocus() || !QApplication::focusWidget());
    // The minimum is an outer size: the client's minimum and the frame make 450 x 150.
    QCOMPARE(Form1->minimumSize() + (Form1->frameGeometry().size() - Form1->size()), QSize(450, 150));
  }

  void shelf_data() {
    QTest::addColumn<QStringList>("files");  // "name=content", content with | for CR LF; "dir/" for a directory
    QTest::addColumn<QStringList>("rows");   // "caption|description|owner"
    QTest::newRow("no catalog") << QStringList{} << QStringList{"||"};
    QTest::newRow("sorted by caption") << QStringList{"b.cd=B|ob", "c.cd=C|oc", "a.cd=A|oa"}
                                       << QStringList{"a|A|oa", "b|B|ob", "c|C|oc"};
    QTest::newRow("zero bytes") << QStringList{"z.cd="} << QStringList{"z||"};
    QTest::newRow("one line") << QStringList{"one.cd=Popis"} << QStringList{"one|Popis|"};
    QTest::newRow("hidden catalog") << QStringList{".h.cd=H|o"} << QStringList{".h|H|o"};
    QTest::newRow("directory x.cd") << QStringList{"x.cd/", "y.cd=Y|o"} << QStringList{"y|Y|o"};
    QTest::newRow("file named .cd") << QStringList{".cd=D|O"} << QStringList{"|D|O"};
    QTest::newRow("other endings") << QStringList{"a.txt=x", "b.cdx=x", "c.cd=C|o"} << QStringList{"c|C|o"};
  }

  void shelf() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, rows);
    for (const QString &f : files) {
      if (f.endsWith('/')) {
        QVERIFY(QDir().mkdir(f.chopped(1)));
        continue;
      }
      const QString name = f.section('=', 0, 0);
      const QString content = f.section('=', 1);
      testsupport::Lines lines;
      if (!content.isEmpty())
        for (const QString &line : content.split('|')) lines.push_back(line.toStdString());
      writeCatalog(name.toStdString(), lines);
    }
    start();
    QStringList shown;
    for (int i = 0; i < Form1->ListView2->rowCount(); ++i) {
      const ui::ListRow &r = Form1->ListView2->row(i);
      QString line = QString::fromStdString(r.caption);
      for (int s = 0; s < 2; ++s)
        line += "|" + QString::fromStdString(s < int(r.subItems.size()) ? r.subItems[s] : std::string());
      shown << line;
      QCOMPARE(r.image, 7);
    }
    QCOMPARE(shown, rows);
    QCOMPARE(Form1->ListView2->selectedRow(), -1);
  }

  void openingSetsTitleAndPanels() {
    writeSampleCatalog("abc");
    writeSampleCatalog("second");
    start();
    select(Form1->ListView2, "abc");
    Form1->ListView2DblClick();
    QCOMPARE(Form1->windowTitle(), QString("Diskarta - abc \\\\ "));
    QCOMPARE(Form1->panel(0).label->text(), QString("abc"));
    QCOMPARE(Form1->panel(1).label->text(), QString());
    QCOMPARE(Form1->Edit1.bytes, std::string());
    // The parent row comes first at the root, with "!a.txt" above it and a.txt below the directories.
    QCOMPARE(captions(Form1->ListView1),
             (std::vector<std::string>{"!a.txt", "[ .. ]", "[ .. ]", "[[a]]", "[DIR]", "[x].txt", "a.txt"}));

    select(Form1->ListView1, "[DIR]");
    Form1->ListView1DblClick();
    QCOMPARE(Form1->windowTitle(), QString("Diskarta - abc \\\\ DIR\\"));
    QCOMPARE(Form1->panel(1).label->text(), QString("DIR\\"));

    // Opening another catalog returns to its root and names it.
    select(Form1->ListView2, "second");
    QTest::keyClick(Form1->ListView2->currentView(), Qt::Key_Return);
    QCOMPARE(Form1->windowTitle(), QString("Diskarta - second \\\\ "));
    QCOMPARE(Form1->panel(0).label->text(), QString("second"));
  }

  void navigation() {
    writeSampleCatalog("abc");
    start();
    select(Form1->ListView2, "abc");
    Form1->ListView2DblClick();
    ui::ListControl *list = Form1->ListView1;

    // Enter on a directory goes down; the parent row's caption is "[ .. ]" with "<DIR>".
    select(list, "[DIR]");
    Form1->ListView1KeyPress(13);
    QCOMPARE(catalog::CurrentPath, std::string("DIR\\"));
    QCOMPARE(captions(list), (std::vector<std::string>{"[ .. ]", "[SUB]", "f.txt"}));
    QCOMPARE(list->row(0).subItems.at(0), std::string("<DIR>"));
    QCOMPARE(list->row(0).image, 10);

    select(list, "[SUB]");
    Form1->ListView1DblClick();
    QCOMPARE(catalog::CurrentPath, std::string("DIR\\SUB\\"));
    QCOMPARE(Form1->Edit1.bytes, std::string("DIR\\SUB\\"));

    // A file row: nothing is rebuilt and the selection stays.
    select(list, "deep.txt");
    const int selected = list->selectedRow();
    Form1->ListView1DblClick();
    Form1->ListView1KeyPress(13);
    QCOMPARE(list->selectedRow(), selected);
    QCOMPARE(catalog::CurrentPath, std::string("DIR\\SUB\\"));

    // Backspace goes up whatever is selected; "[ .. ]" by double click too.
    list->setSelectedRow(-1);
    Form1->ListView1KeyPress(13);  // Enter without a selection does nothing
    QCOMPARE(catalog::CurrentPath, std::string("DIR\\SUB\\"));
    Form1->ListView1KeyPress(8);
    QCOMPARE(catalog::CurrentPath, std::string("DIR\\"));
    list->setSelectedRow(0);
    Form1->ListView1DblClick();
    QCOMPARE(catalog::CurrentPath, std::string());
    Form1->ListView1KeyPress(8);  // at the root it stays the root
    QCOMPARE(catalog::CurrentPath, std::string());
    QCOMPARE(Form1->windowTitle(), QString("Diskarta - abc \\\\ "));

    // A directory named [a] is entered as "[a]\".
    select(list, "[[a]]");
    Form1->ListView1DblClick();
    QCOMPARE(catalog::CurrentPath, std::string("[a]\\"));
    QCOMPARE(captions(list), (std::vector<std::string>{"[ .. ]", "inner.txt"}));
    Form1->ListView1KeyPress(8);

    // A file named [x].txt is taken for a directory: no directory matches, the root is listed.
    select(list, "[x].txt");
    Form1->ListView1DblClick();
    QCOMPARE(catalog::CurrentPath, std::string("x].tx\\"));
    QCOMPARE(Form1->panel(1).label->text(), QString("x].tx\\"));
    QCOMPARE(list->rowCount(), 7);
    Form1->ListView1KeyPress(8);
    QCOMPARE(catalog::CurrentPath, std::string());
  }

  // A directory named " .. " shows the parent row's caption but is entered like any directory.
  void directoryNamedLikeTheParentRow() {
    writeSampleCatalog("abc");
    start();
    select(Form1->ListView2, "abc");
    Form1->ListView2DblClick();
    ui::ListControl *list = Form1->ListView1;
    int directoryRow = -1;
    for (int i = 0; i < list->rowCount(); ++i)
      if (list->row(i).caption == "[ .. ]" && list->row(i).tag > 0) directoryRow = i;
    QVERIFY(directoryRow >= 0);
    list->setSelectedRow(directoryRow);
    Form1->ListView1DblClick();
    QCOMPARE(catalog::CurrentPath, std::string(" .. \\"));
    QCOMPARE(captions(list), (std::vector<std::string>{"[ .. ]", "x"}));
  }

  void viewAndGridButtons() {
    start();
    Form1->ToolButton_Report->click();
    QVERIFY(Form1->ToolButton_Report->isChecked());
    Form1->ToolButton_Small->click();
    QVERIFY(Form1->ToolButton_Small->isChecked());
    QVERIFY(!Form1->ToolButton_Report->isChecked());
    QCOMPARE(Form1->ListView1->viewStyle(), ui::ViewStyle::SmallIcon);
    Form1->ToolButton_Small->click();  // pressing the one that is down keeps it down
    QVERIFY(Form1->ToolButton_Small->isChecked());
    Form1->ToolButton_Large->click();
    QCOMPARE(Form1->ListView1->viewStyle(), ui::ViewStyle::Icon);
    Form1->ToolButton_List->click();
    QCOMPARE(Form1->ListView1->viewStyle(), ui::ViewStyle::List);
    QCOMPARE(Form1->ListView2->viewStyle(), ui::ViewStyle::Report);

    Form1->ToolButton_Grid2->click();  // the left one: the shelf
    QVERIFY(Form1->ListView2->gridLines());
    QVERIFY(!Form1->ListView1->gridLines());
    Form1->ToolButton_Grid1->click();
    QVERIFY(Form1->ListView1->gridLines());
    Form1->ToolButton_Grid2->click();
    QVERIFY(!Form1->ListView2->gridLines());
    QCOMPARE(Form1->ToolButton_Grid1->toolTip(), Form1->ToolButton_Grid2->toolTip());
  }

  void deleting_data() {
    QTest::addColumn<QString>("answer");  // "Ano", "Ne" or "close"
    QTest::addColumn<bool>("deleted");
    QTest::newRow("Ano") << "Ano" << true;
    QTest::newRow("Ne") << "Ne" << false;
    QTest::newRow("close box") << "close" << false;
  }

  void deleting() {
    QFETCH(QString, answer);
    QFETCH(bool, deleted);
    writeSampleCatalog("abc");
    writeSampleCatalog("keep");
    start();
    select(Form1->ListView2, "abc");
    QTimer::singleShot(0, [answer] {
      if (answer == "close") {
        Form7->close();
        return;
      }
      for (QPushButton *b : Form7->findChildren<QPushButton *>())
        if (b->text() == answer) b->click();
    });
    Form1->Odstranit1Click();
    QCOMPARE(QFile::exists("abc.cd"), !deleted);
    QVERIFY(QFile::exists("keep.cd"));
    QCOMPARE(Form1->ListView2->selectedRow(), -1);
    QCOMPARE(Form1->ListView2->rowCount(), deleted ? 1 : 2);
  }

  // The usual desktop keys reach the commands, and the tooltips name them.
  void desktopKeys_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("new") << "ToolButton_New" << QString::fromUtf8("Tvorba nového seznamu CD (Ctrl+N)")
                         << QKeySequence("Ctrl+N");
    QTest::newRow("find") << "ToolButton_Find" << QString::fromUtf8("Vyhledávání (Ctrl+F)") << QKeySequence("Ctrl+F");
    QTest::newRow("about") << "ToolButton_Help" << QString::fromUtf8("O programu ... (F1)") << QKeySequence("F1");
  }

  void desktopKeys() {
    QFETCH(QString, button);
    QFETCH(QString, tip);
    QFETCH(QKeySequence, keys);
    start();
    auto *b = Form1->findChild<QToolButton *>(button);
    QVERIFY(b);
    QCOMPARE(b->toolTip(), tip);
    QCOMPARE(b->shortcut(), keys);
    // The key presses the button, which shows its modal dialog; closing that ends the wait.
    bool shown = false;
    QTimer closer;
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, [&] {
      if (QWidget *dialog = QApplication::activeModalWidget()) {
        shown = true;
        dialog->close();
      }
    });
    closer.start();
    QTest::keySequence(Form1, keys);
    QTRY_VERIFY(shown);
  }

  void f5RefreshesTheShelfAndCtrlQCloses() {
    start();
    QCOMPARE(Form1->ListView2->rowCount(), 1);  // the empty row
    writeSampleCatalog("abc");
    QTest::keyClick(Form1, Qt::Key_F5);
    QCOMPARE(Form1->ListView2->rowCount(), 1);
    QCOMPARE(Form1->ListView2->row(0).caption, std::string("abc"));
    QTest::keySequence(Form1, QKeySequence("Ctrl+Q"));
    QVERIFY(!Form1->isVisible());
    QVERIFY(QFile::exists("Diskarta.INI"));  // closed as by the close box, settings written
  }

  // Delete in the shelf asks exactly as the popup menu's entry does.
  void deleteKeyOnTheShelf() {
    writeSampleCatalog("abc");
    start();
    select(Form1->ListView2, "abc");
    Form1->ListView2->currentView()->setFocus();
    bool asked = false;
    QTimer::singleShot(0, [&] {
      asked = QApplication::activeModalWidget() == Form7;
      for (QPushButton *b : Form7->findChildren<QPushButton *>())
        if (b->text() == "Ano") b->click();
    });
    QTest::keyClick(Form1->ListView2->currentView(), Qt::Key_Delete);
    QVERIFY(asked);
    QVERIFY(!QFile::exists("abc.cd"));
  }

  void deletingTheEmptyRowShowsNoDialog() {
    start();
    Form1->ListView2->setSelectedRow(0);
    Form1->Odstranit1Click();  // would wait for the confirmation if it showed it
    QCOMPARE(Form1->ListView2->rowCount(), 1);
  }

  void openingTheEmptyRow() {
    start();
    Form1->ListView2->setSelectedRow(0);
    Form1->ListView2DblClick();
    QCOMPARE(Form1->windowTitle(), QString("Diskarta -  \\\\ "));
    QCOMPARE(Form1->ListView1->rowCount(), 0);
  }

  void catalogDeletedBeforeItIsOpened() {
    writeSampleCatalog("abc");
    writeSampleCatalog("gone");
    start();
    select(Form1->ListView2, "abc");
    Form1->ListView2DblClick();
    select(Form1->ListView1, "[DIR]");
    Form1->ListView1DblClick();
    QFile::remove("gone.cd");
    select(Form1->ListView2, "gone");
    emit Form1->ListView2->doubleClicked();  // through the window's own error guard
    QCOMPARE(m_scope->errors, QStringList{"File not found."});
    QCOMPARE(Form1->windowTitle(), QString("Diskarta - abc \\\\ DIR\\"));
    QCOMPARE(Form1->panel(0).label->text(), QString("abc"));
    QCOMPARE(catalog::RecordCount, 0);
    Form1->ListView1KeyPress(8);  // the table counts no records: only the parent row
    QCOMPARE(Form1->ListView1->rowCount(), 1);
  }

  // A catalog that cannot be read at start-up: its box names it beneath the message, and comes
  // once the window is on the screen, over it. It used to come before the window, at the top
  // left of the screen, with the message alone. Later fills name the catalog as well.
  void unreadableCatalogIsNamed() {
    writeSampleCatalog("abc");
    QVERIFY(QFile::link("missing-target", QString::fromUtf8("Ztracený.cd")));
    QStringList boxes;
    bool windowShown = false;
    ui::setMessageBoxHook([&](ui::BoxKind, const QString &text) {
      boxes << text;
      windowShown = Form1 != nullptr && Form1->isVisible();
    });
    ui::createWindows();
    QVERIFY(boxes.isEmpty());
    Form1->show();
    QTRY_COMPARE(boxes, QStringList{QString::fromUtf8("File not found.\nZtracený")});
    QVERIFY(windowShown);
    QCOMPARE(captions(Form1->ListView2), (std::vector<std::string>{"abc", "Ztracený"}));
    QTest::qWait(10);  // the box comes once
    QCOMPARE(boxes.size(), 1);
    Form1->NactiSoubory();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.back(), boxes.front());
  }

  // At every width down to the minimum, the About button is on the toolbar or behind its
  // overflow arrow, and the arrow shows it: every command stays reachable. It once vanished, and
  // the arrow showed nothing.
  void toolbarKeepsEveryButtonReachable() {
    start();
    QToolButton *overflow = Form1->ToolBar1->findChild<QToolButton *>("qt_toolbar_ext_button");
    QVERIFY(overflow);
    for (int width = 620; width >= Form1->minimumWidth(); --width) {
      Form1->resize(width, 300);
      QApplication::processEvents();
      QToolButton *about = Form1->ToolButton_Help;
      const QRect inBar = QRect(QPoint(0, 0), Form1->ToolBar1->size());
      const QRect aboutRect(about->mapTo(Form1->ToolBar1, QPoint(0, 0)), about->size());
      const bool aboutShown = about->isVisible() && inBar.contains(aboutRect);
      // An arrow a user can see and hit.
      const bool arrowShown =
          overflow->isVisible() && overflow->width() >= 8 && inBar.contains(QRect(overflow->pos(), overflow->size()));
      QVERIFY2(aboutShown || arrowShown, qPrintable(QString("at %1 pixels").arg(width)));
      if (arrowShown && aboutShown)
        QVERIFY2(!aboutRect.intersects(QRect(overflow->pos(), overflow->size())),
                 qPrintable(QString("at %1").arg(width)));
    }
    QCOMPARE(Form1->ToolBar1->height(), 27);  // as designed, while folded
    // At the minimum the arrow shows the buttons that do not fit, About among them, whole and
    // inside the window: the toolbar's fixed height once kept them out of sight.
    QVERIFY(overflow->isVisible());
    QVERIFY(!Form1->ToolButton_Help->isVisible());
    QTest::mouseClick(overflow, Qt::LeftButton);
    QToolButton *about = Form1->ToolButton_Help;
    QTRY_VERIFY(about->isVisible());
    const QRect aboutInWindow(about->mapTo(Form1, QPoint(0, 0)), about->size());
    QVERIFY(Form1->rect().contains(aboutInWindow));
    QVERIFY(QRect(Form1->ToolBar1->mapTo(Form1, QPoint(0, 0)), Form1->ToolBar1->size()).contains(aboutInWindow));
    QCOMPARE(about->visibleRegion().boundingRect(), about->rect());  // nothing lies over it
    QTest::mouseClick(overflow, Qt::LeftButton);
    QTRY_COMPARE(Form1->ToolBar1->height(), 27);
  }

  // The New command refills the shelf after the dialog has closed, whether or not it read a disc.
  void newCatalogShowsOnTheShelf() {
    QVERIFY(QDir().mkpath("disc/DATA"));
    testsupport::writeFile("disc/DATA/a.txt", "x");
    platform::DriveTable table;
    table.map('D', QDir("disc").absolutePath().toStdString(), platform::kDriveCdRom);
    platform::setDrives(table);
    start();
    QTimer::singleShot(0, [] {
      FormCD->Edit1->setText(QString::fromUtf8("Nový disk"));
      FormCD->ComboBox1->setEditText("D");
      FormCD->Button1->click();
    });
    Form1->ToolButton_NewClick();
    QCOMPARE(captions(Form1->ListView2), std::vector<std::string>{"Nový disk"});
    QCOMPARE(Form1->ListView2->row(0).subItems.at(0), std::string("Popis"));

    // Closed without reading: a catalog that appeared meanwhile shows all the same.
    QTimer::singleShot(0, [] {
      writeSampleCatalog("later");
      FormCD->close();
    });
    emit Form1->NatinovCD1->triggered();
    QCOMPARE(captions(Form1->ListView2), (std::vector<std::string>{"later", "Nový disk"}));
  }

  void fontSelectionChangesBothLists() {
    start();
    QFont chosen("DejaVu Serif");
    chosen.setPixelSize(21);
    chosen.setItalic(true);
    QTimer::singleShot(0, [chosen] {
      Form1->FontDialog1->setCurrentFont(chosen);
      Form1->FontDialog1->setCurrentColor(QColor(0x800000));
      Form1->FontDialog1->accept();
    });
    Form1->ToolButton_SetupClick();
    QCOMPARE(Form1->ListView1->listFont().italic(), true);
    QCOMPARE(Form1->ListView2->listFont().italic(), true);
    const QFont shown = Form1->ListView1->listFont();
    QCOMPARE(Form1->ListView1->listTextColor(), QColor(0x800000));
    QCOMPARE(Form1->ListView2->listTextColor(), QColor(0x800000));

    QTimer::singleShot(0, [] {  // cancel changes nothing
      Form1->FontDialog1->setCurrentColor(QColor(0x0000FF));
      Form1->FontDialog1->reject();
    });
    Form1->ToolButton_SetupClick();
    QCOMPARE(Form1->ListView2->listFont(), shown);
    QCOMPARE(Form1->ListView2->listTextColor(), QColor(0x800000));
  }

  void splitterMovesTheFirstPanel() {
    start();
    QCOMPARE(Form1->panel(0).label->width(), Form1->ListView2->width());
    Form1->Splitter1->setSizes({260, 300});
    QCoreApplication::processEvents();
    QCOMPARE(Form1->ListView2->width(), 260);
    QCOMPARE(Form1->panel(0).label->width(), 260);
    // The second panel starts after the first and still reaches the bar's right edge.
    const QRect second = Form1->panel(1).label->geometry();
    QVERIFY(second.left() > 260 && second.left() <= 264);
    QCOMPARE(second.right(), Form1->StatusBar1->rect().right());
  }

  // Both panels lie whole inside the bar, so that each shows its frame; the bar keeps its designed
  // height with the design's face.
  void statusBarPanels() {
    start();
    const QRect bar = Form1->StatusBar1->rect();
    for (int i = 0; i < 2; ++i) {
      const QLabel *panel = Form1->panel(i).label;
      QVERIFY(panel->frameShape() == QFrame::Panel && panel->frameShadow() == QFrame::Sunken);
      QVERIFY2(bar.contains(panel->geometry()), qPrintable(QString("panel %1 leaves the bar").arg(i)));
      QCOMPARE(panel->frameRect(), panel->rect());  // the whole frame is drawn
      QVERIFY(panel->contentsRect().height() >= panel->fontMetrics().height() - 1);
    }
    QCOMPARE(Form1->panel(1).label->geometry().right(), bar.right());  // the second reaches the edge
    QCOMPARE(Form1->panel(0).label->height(), bar.height());
    if (QFontInfo(Form1->font()).family() == "Liberation Sans") QCOMPARE(Form1->StatusBar1->height(), 19);
  }

  void truncatedCatalogIsReported() {
    std::vector<std::string> lines = {"big", "owner"};
    for (int i = 0; i < 80005; ++i) {
      lines.push_back("f" + std::to_string(i));
      lines.insert(lines.end(), {"1", "1.1.2000", " -a--"});
    }
    lines.push_back("");
    writeCatalog("big.cd", lines);
    start();
    select(Form1->ListView2, "big");
    Form1->ListView2DblClick();
    QCOMPARE(m_scope->notices.size(), 1);
    QVERIFY(m_scope->notices[0].contains("80000"));
    QCOMPARE(catalog::RecordCount, 80000);
    // Every record loaded is listed, the last one included, with the parent row.
    QCOMPARE(Form1->ListView1->rowCount(), 80001);
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
