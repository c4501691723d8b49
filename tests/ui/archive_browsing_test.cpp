// Archives in the windows: a listed archive has its own picture and opens like a folder, its
// members are found by the search of one catalog and of every catalog, with the filter, and a
// jump to a member opens the archive at it.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <vector>

#include "catalog/images.h"
#include "catalog/records.h"
#include "catalog/scanner.h"
#include "tests/support/archive_fixture.h"
#include "tests/ui/window_test_scope.h"
#include "ui/main_window/main_window.h"
#include "ui/search/filter_row.h"
#include "ui/search/search_dialog.h"
#include "ui/controls/list_control.h"
#include "ui/controls/text_lines_view.h"

namespace {

// The disc: SW/pack.zip holding "Fotky 2009/čtení.txt" and "Fotky 2009/léto/pláž.jpg" (zip -r
// writes folder entries), SW/flat.zip made with -D (no folder entries), SW/readme.txt, and a
// damaged bad.zip beside them.
void readDisc(const std::string &catalogName) {
  // The folder is deleted when this function returns, so the tests work on the catalog alone and
  // find archive members without the archives at hand.
  QTemporaryDir disc;
  const std::string root = disc.path().toStdString();
  fixture::makeArchiveTree(root);
  fixture::makeDir(root + "/SW");
  // zip runs inside tree so that member paths begin at "Fotky 2009". Both archives pack the same
  // files, so a search from the catalog's root meets each file twice.
  fixture::runIn(root + "/tree", "zip -qr ../SW/pack.zip 'Fotky 2009' && zip -qrD ../SW/flat.zip 'Fotky 2009'");
  testsupport::writeFile(root + "/SW/readme.txt", "hi");
  testsupport::writeFile(root + "/SW/bad.zip", "PK\x03\x04 not really");
  // The loose tree has to go before the scan. Left in place, its files would be catalogued beside
  // the archives, and counts such as the 2 hits for čtení.txt would be too high.
  fixture::runIn(root, "rm -r tree");
  QVERIFY(catalog::CreateFolderCatalog(root, catalogName, "Disk", "Majitel"));
}

const std::string kCtení = "\xC4\x8Dten\xC3\xAD.txt";    // čtení.txt
const std::string kPláž = "pl\xC3\xA1\xC5\xBE.jpg";      // pláž.jpg
const std::string kLéto = "l\xC3\xA9to";                 // léto

// The whole caption has to match, brackets included: a folder is found as "[SW]", not as "SW". The
// result is -1 when no row matches.
int rowOf(const ui::ListControl *list, const std::string &caption) {
  for (int i = 0; i < list->rowCount(); ++i)
    if (list->row(i).caption == caption) return i;
  return -1;
}

std::vector<std::string> captions(const ui::ListControl *list) {
  std::vector<std::string> all;
  for (int i = 0; i < list->rowCount(); ++i) all.push_back(list->row(i).caption);
  return all;
}

// The list's handlers are given no row, so the row is selected first. A missing caption fails the
// test and leaves this helper, but the caller runs on to its next step.
void open(ui::ListControl *list, const std::string &caption, bool byEnter = false) {
  const int row = rowOf(list, caption);
  QVERIFY2(row >= 0, caption.c_str());
  list->setSelectedRow(row);
  if (byEnter)
    Form1->ListView1KeyPress(13);
  else
    Form1->ListView1DblClick();
}

void openCatalog(const std::string &name) {
  const int row = rowOf(Form1->ListView2, name);
  QVERIFY(row >= 0);
  Form1->ListView2->setSelectedRow(row);
  Form1->ListView2DblClick();
}

}  // namespace

class ArchiveBrowsingTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ProgramWindowsScope> m_scope;

  // The wait runs the event loop, so results of a background search can come in; with no shelf
  // search running it ends at once. Both check boxes are set on each call, while the filter row
  // stays as the test left it.
  void search(const QString &pattern, bool everyCatalog) {
    FormFind->Edit1->setText(pattern);
    FormFind->CheckBox1->setChecked(true);
    FormFind->CheckBox2->setChecked(everyCatalog);
    FormFind->Button_HledejClick();
    QTRY_VERIFY_WITH_TIMEOUT(!FormFind->shelfSearchRunning(), 20000);
  }
  // The result rows as "Adresář|Soubor|Velikost".
  QStringList hits() {
    QStringList rows;
    for (int i = 0; i < FormFind->ListView1->rowCount(); ++i) {
      const ui::ListRow &row = FormFind->ListView1->row(i);
      rows << QString::fromStdString(row.subItems.at(0) + "|" + row.subItems.at(1) + "|" + row.subItems.at(2));
    }
    rows.sort();
    return rows;
  }

 private slots:
  // The catalog has to exist before NactiSoubory lists it, and be listed before openCatalog can
  // select its row. Each test then starts at the root of K.
  void init() {
    m_scope = std::make_unique<ProgramWindowsScope>();
    QVERIFY(m_scope->valid());
    readDisc("K");
    Form1->NactiSoubory();
    openCatalog("K");
  }
  void cleanup() { m_scope.reset(); }

  void anArchiveOpensLikeAFolder() {
    ui::ListControl *list = Form1->ListView1;
    open(list, "[SW]");
    QCOMPARE(catalog::CurrentPath, std::string("SW\\"));
    QCOMPARE(list->row(rowOf(list, "pack.zip")).image, int(catalog::kImageArchiveOpens));
    QCOMPARE(list->row(rowOf(list, "flat.zip")).image, int(catalog::kImageArchiveOpens));
    // Unreadable: a plain file with the picture of its type, and it opens nothing.
    QCOMPARE(list->row(rowOf(list, "bad.zip")).image, int(catalog::kImageArchives));
    QCOMPARE(list->row(rowOf(list, "readme.txt")).image, int(catalog::kImageDocuments));
    open(list, "bad.zip");
    QCOMPARE(catalog::CurrentPath, std::string("SW\\"));

    open(list, "pack.zip");
    // "SW\" plus "pack.zip" plus "!\": the exclamation mark tells a step into an archive from a
    // step into a folder. The path, the edit field, the title and the panel have to agree on it.
    QCOMPARE(catalog::CurrentPath, std::string("SW\\pack.zip!\\"));
    QCOMPARE(Form1->Edit1.bytes, std::string("SW\\pack.zip!\\"));
    QCOMPARE(Form1->windowTitle(), QString("Diskarta - K \\\\ SW\\pack.zip!\\"));
    QCOMPARE(Form1->panel(1).label->text(), QString("SW\\pack.zip!\\"));
    QCOMPARE(captions(list), (std::vector<std::string>{"[ .. ]", "[Fotky 2009]"}));

    open(list, "[Fotky 2009]", true);
    QCOMPARE(catalog::CurrentPath, std::string("SW\\pack.zip!\\Fotky 2009\\"));
    QCOMPARE(rowOf(list, "[" + kLéto + "]") >= 0, true);
    const ui::ListRow &ctení = list->row(rowOf(list, kCtení));
    QCOMPARE(ctení.subItems.at(0), std::string("0"));
    QVERIFY(!ctení.subItems.at(1).empty());
    QCOMPARE(ctení.subItems.at(2), std::string(" -a--"));
    QCOMPARE(ctení.image, int(catalog::kImageDocuments));
    open(list, "[" + kLéto + "]");
    QCOMPARE(captions(list), (std::vector<std::string>{"[ .. ]", kPláž}));
    QCOMPARE(list->row(1).subItems.at(0), std::string("5"));
    QCOMPARE(Form1->panel(1).label->text(), QString::fromStdString("SW\\pack.zip!\\Fotky 2009\\" + kLéto + "\\"));

    // ".." and Backspace lead back out, step by step.
    open(list, "[ .. ]");
    QCOMPARE(catalog::CurrentPath, std::string("SW\\pack.zip!\\Fotky 2009\\"));
    // 8 is the character code of Backspace, as 13 in open() is that of Enter. The first press
    // leads to the archive's root, the second to the folder that holds the archive.
    Form1->ListView1KeyPress(8);
    QCOMPARE(catalog::CurrentPath, std::string("SW\\pack.zip!\\"));
    Form1->ListView1KeyPress(8);
    QCOMPARE(catalog::CurrentPath, std::string("SW\\"));
    QVERIFY(rowOf(list, "pack.zip") >= 0);

    // Folders that only the members' paths name are listed too.
    open(list, "flat.zip");
    QCOMPARE(captions(list), (std::vector<std::string>{"[ .. ]", "[Fotky 2009]"}));
    open(list, "[Fotky 2009]");
    QVERIFY(rowOf(list, "[" + kLéto + "]") >= 0);
    QVERIFY(rowOf(list, kCtení) >= 0);
  }

  void theSearchOfOneCatalogFindsMembersAndJumpsIntoTheArchive() {
    // Four bytes, not four letters: p, l and the two bytes of á make "plá". Three or five bytes
    // would cut a letter in half.
    search(QString::fromStdString(kPláž.substr(0, 4)), false);
    QCOMPARE(hits(), (QStringList{QString::fromStdString("SW\\flat.zip!\\Fotky 2009\\" + kLéto + "\\|" + kPláž + "|5"),
                                  QString::fromStdString("SW\\pack.zip!\\Fotky 2009\\" + kLéto + "\\|" + kPláž + "|5")}));
    // From inside an archive, only its own members.
    Form1->showHit("SW\\pack.zip!\\", "[Fotky 2009]");
    // showHit has moved the current path into pack.zip, and the search starts from there. The
    // pattern also matches names without a dot, so the folders Fotky 2009 and léto count.
    search("*.*", false);
    QCOMPARE(FormFind->ListView1->rowCount(), 4);  // the two folders, two files
    for (const QString &hit : hits()) QVERIFY2(hit.startsWith("SW\\pack.zip!\\"), qPrintable(hit));

    // The filter narrows members as it narrows files.
    catalog::CurrentPath.clear();
    // With a lower limit of 3, pláž.jpg (5) stays and čtení.txt (0) drops out.
    FormFind->filterRow->ToolButton_Filtr->setChecked(true);
    FormFind->filterRow->EditSizeFrom->setText("3");
    search("*.*", false);
    // The limit is lifted because the search for čtení.txt further down would find nothing under
    // it. The rows checked next are still those of the filtered search.
    FormFind->filterRow->EditSizeFrom->clear();
    FormFind->filterRow->ToolButton_Filtr->setChecked(false);
    QVERIFY(hits().contains(QString::fromStdString("SW\\pack.zip!\\Fotky 2009\\" + kLéto + "\\|" + kPláž + "|5")));
    for (const QString &hit : hits()) QVERIFY2(!hit.contains(QString::fromStdString(kCtení)), qPrintable(hit));

    // The jump lists the member's folder inside the archive with the member selected.
    search(QString::fromStdString(kCtení), false);
    QCOMPARE(FormFind->ListView1->rowCount(), 2);
    FormFind->ListView1->setSelectedRow(1);
    // The folder is read off the row before the jump, so the check holds whichever archive the
    // second hit lies in.
    const std::string directory = FormFind->ListView1->row(1).subItems.at(0);
    FormFind->ListView1DblClick();
    QCOMPARE(catalog::CurrentPath, directory);
    ui::ListControl *list = Form1->ListView1;
    QVERIFY(list->selectedRow() >= 0);
    QCOMPARE(list->row(list->selectedRow()).caption, kCtení);
  }

  void everyCatalogFindsMembersAndTheJumpOpensTheCatalog() {
    readDisc("L");
    // The shelf is read again so that L gets a row. K is then opened, so the jump has to change
    // catalogs.
    Form1->NactiSoubory();
    openCatalog("K");
    search(QString::fromStdString(kPláž.substr(0, 4)), true);
    // 2 catalogs with 2 archives each. In this search the caption of a row names the catalog, and
    // the folder is the first sub-item.
    QCOMPARE(FormFind->ListView1->rowCount(), 4);
    int inL = -1;
    for (int i = 0; i < FormFind->ListView1->rowCount(); ++i)
      if (FormFind->ListView1->row(i).caption == "L" && FormFind->ListView1->row(i).subItems.at(0).starts_with("SW\\pack"))
        inL = i;
    QVERIFY(inL >= 0);
    FormFind->ListView1->setSelectedRow(inL);
    FormFind->ListView1DblClick();
    QCOMPARE(Form1->openCatalogName(), std::string("L"));
    QCOMPARE(catalog::CurrentPath, "SW\\pack.zip!\\Fotky 2009\\" + kLéto + "\\");
    ui::ListControl *list = Form1->ListView1;
    QVERIFY(list->selectedRow() >= 0);
    QCOMPARE(list->row(list->selectedRow()).caption, kPláž);
  }
};

QTEST_MAIN(ArchiveBrowsingTest)
#include "archive_browsing_test.moc"
