// The search dialog over every catalog of the shelf: the same hits as searching each catalog
// after opening it, a dialog that answers and stops, the jump into another catalog, and the
// place of the check box.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "catalog/records.h"
#include "tests/support/catalog_lines.h"
#include "tests/ui/window_test_scope.h"
#include "ui/main_window/main_window.h"
#include "ui/search/search_dialog.h"
#include "ui/controls/list_control.h"
#include "ui/controls/text_lines_view.h"
#include "ui/controls/up_down.h"

namespace {

using testsupport::concat;
using testsupport::dirEntry;
using testsupport::fileEntry;
using testsupport::writeCatalog;

constexpr char kCp1250Catalog[] = "P\xF8\xEDrodn\xED";  // Přírodní, a catalog named in Windows-1250

// A shelf of small catalogs: names in both encodings (and a catalog named in Windows-1250), a
// damaged one cut inside a listing, an empty file, a disc without entries, and x, which becomes
// a fifo once the shelf is filled.
void writeShelf() {
  writeCatalog("alfa.cd", concat({{"Alfa", "Majitel"},
                                  fileEntry("README.TXT"),
                                  dirEntry("A"),
                                  fileEntry("a1.txt"),
                                  dirEntry("DOCS"),
                                  fileEntry("deep.doc"),
                                  {""},
                                  fileEntry("a2.txt"),
                                  {""},
                                  fileEntry("z.dat"),
                                  {""}}));
  writeCatalog("beta.cd", concat({{"Beta", "Majitel"},
                                  dirEntry("\xC5\xBD\xC4\x8F\xC3\xA1r backup"),
                                  dirEntry("P\xF8ihl\xE1\x9Aky"),
                                  fileEntry("\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2.txt"),
                                  {""},
                                  fileEntry("\xC5\xBDlut\xC3\xBD k\xC5\xAF\xC5\x88.txt"),
                                  {""},
                                  fileEntry("b.txt"),
                                  {""}}));
  writeCatalog("cut.cd", concat({{"Poškozený", "Majitel"},
                                 dirEntry("X"),
                                 fileEntry("x1.txt"),
                                 dirEntry("Y"),
                                 fileEntry("y1.txt"),
                                 fileEntry("y2.txt")}));
  testsupport::writeFile("empty.cd", "");
  writeCatalog("prazdny.cd", {"Prázdný disk", "Majitel", ""});
  writeCatalog(std::string(kCp1250Catalog) + ".cd",
               concat({{"Příroda", "Majitel"}, fileEntry("k\xF9\xF2.jpg"), fileEntry("srna.jpg"), {""}}));
  writeCatalog("x.cd", concat({{"Roura", "Majitel"}, fileEntry("x.txt"), {""}}));
}

void makeFifo(const std::string &name) {
  ::unlink(name.c_str());
  QVERIFY(::mkfifo(name.c_str(), 0644) == 0);
}

std::vector<std::string> shelfCaptions() {
  std::vector<std::string> captions;
  for (int i = 0; i < Form1->ListView2->rowCount(); ++i) captions.push_back(Form1->ListView2->row(i).caption);
  return captions;
}

void openCatalog(const std::string &name) {
  ui::ListControl *shelf = Form1->ListView2;
  for (int i = 0; i < shelf->rowCount(); ++i)
    if (shelf->row(i).caption == name) shelf->setSelectedRow(i);
  ui::runGuarded(Form1, [] { Form1->ListView2DblClick(); });
}

QStringList memoLines() { return FormFind->Memo1->lines(); }

// A row as "caption|Adresář|Soubor|Velikost|Datum|Atribut|picture".
QStringList resultRows() {
  QStringList rows;
  const ui::ListControl *list = FormFind->ListView1;
  for (int i = 0; i < list->rowCount(); ++i) {
    const ui::ListRow &row = list->row(i);
    QStringList cells = {QString::fromLatin1(QByteArray::fromStdString(row.caption).toHex())};
    for (const std::string &cell : row.subItems) cells << QString::fromLatin1(QByteArray::fromStdString(cell).toHex());
    cells << QString::number(row.image);
    rows << cells.join(u'|');
  }
  return rows;
}

QStringList results(bool pictures) { return pictures ? resultRows() : memoLines(); }

void setUp(const QString &pattern, bool pictures, bool everyCatalog, int limit) {
  catalog::CurrentPath.clear();
  FormFind->Edit1->setText(pattern);
  FormFind->CheckBox1->setChecked(pictures);
  FormFind->CheckBox2->setChecked(everyCatalog);
  FormFind->Edit3->setText(QString::number(limit));
}

// A shelf search to its end, as the user waits for it.
void searchShelf(const QString &pattern, bool pictures, int limit = 500) {
  setUp(pattern, pictures, true, limit);
  FormFind->Button_HledejClick();
  QTRY_VERIFY_WITH_TIMEOUT(!FormFind->shelfSearchRunning(), 20000);
}

// The user's way today: open each catalog of the shelf in turn and search it alone.
QStringList searchEachAlone(const QString &pattern, bool pictures, int limit) {
  QStringList all;
  for (const std::string &caption : shelfCaptions()) {
    if (caption.empty()) continue;
    openCatalog(caption);
    setUp(pattern, pictures, false, limit);
    FormFind->Button_HledejClick();
    all << results(pictures);
  }
  return all.mid(0, limit);
}

int resultRowOf(const std::string &catalogName, const std::string &name) {
  for (int i = 0; i < FormFind->ListView1->rowCount(); ++i) {
    const ui::ListRow row = FormFind->ListView1->row(i);
    if (row.caption == catalogName && row.subItems.at(1) == name) return i;
  }
  return -1;
}

}  // namespace

class ShelfSearchDialogTest : public QObject {
  Q_OBJECT

 private:
  WindowTestScope *m_scope = nullptr;

 private slots:
  void initTestCase() {
    m_scope = new WindowTestScope;
    QVERIFY(m_scope->valid());
    writeShelf();
    ui::createWindows();
    makeFifo("x.cd");  // after the shelf was filled: it still lists x
    QCOMPARE(int(shelfCaptions().size()), 7);
    FormFind->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormFind));
  }

  void cleanupTestCase() {
    // A fifo, and a name that is not UTF-8: the temporary folder's removal passes over both.
    ::unlink("x.cd");
    ::unlink((std::string(kCp1250Catalog) + ".cd").c_str());
    delete m_scope;
  }

  void theChoiceIsKeptAndUncheckedAtStart() {
    QVERIFY(!FormFind->CheckBox2->isChecked());
    QCOMPARE(FormFind->CheckBox2->text(), QString::fromUtf8("Ve všech CD"));
    FormFind->CheckBox2->setChecked(true);
    FormFind->close();
    FormFind->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormFind));
    QVERIFY(FormFind->CheckBox2->isChecked());
    // Out of the Tab order, reached by its key.
    FormFind->activateWindow();
    FormFind->Edit1->setFocus();
    QTest::keyClick(FormFind->Edit1, Qt::Key_V, Qt::AltModifier);
    QVERIFY(!FormFind->CheckBox2->isChecked());
    QCOMPARE(QApplication::focusWidget(), FormFind->Edit1);
  }

  // The check box sits inside the pattern field, right of the longest text the field takes, at
  // every size the layout rule allows, and overlaps no other control.
  void theCheckBoxCoversNoControl_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("design size") << FormFind->designedSize();
    QTest::newRow("the minimum") << FormFind->minimumSize();
    QTest::newRow("larger") << QSize(900, 500);
  }

  void theCheckBoxCoversNoControl() {
    QFETCH(QSize, size);
    FormFind->resize(size);
    QTRY_COMPARE(FormFind->size(), size);
    QCheckBox *box = FormFind->CheckBox2;
    QLineEdit *pattern = FormFind->Edit1;
    QVERIFY(pattern->rect().contains(box->geometry()));
    QVERIFY(box->width() >= box->sizeHint().width());  // the caption is whole
    // The widest text the field takes, as many W as its length allows, ends before the box.
    const int textRoom = pattern->width() - pattern->textMargins().right();
    QVERIFY(box->x() >= textRoom);
    QVERIFY(pattern->fontMetrics().horizontalAdvance(QString(pattern->maxLength(), u'W')) + 8 <= textRoom);
    const QRect inDialog(box->mapTo(FormFind, QPoint(0, 0)), box->size());
    for (QWidget *other : FormFind->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
      if (other == pattern || other->isHidden() || other->objectName() == "Label1")
        continue;  // Label1 lies beneath the results
      QVERIFY2(!other->geometry().intersects(inDialog), qPrintable(other->objectName()));
    }
    FormFind->resize(FormFind->designedSize());
  }

  void searchesEveryCatalogAsEachAlone_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("pictures");
    QTest::addColumn<int>("limit");
    QTest::newRow("text mode, every entry") << "*.*" << false << 500;
    QTest::newRow("picture mode, every entry") << "*.*" << true << 500;
    QTest::newRow("a Czech name in both encodings") << QString::fromUtf8("kůň") << false << 500;
    QTest::newRow("directories, pictures") << "[" << true << 500;
    QTest::newRow("a limit reached in the second catalog") << "*.*" << false << 9;
    QTest::newRow("a limit reached in the second catalog, pictures") << "*.*" << true << 9;
    QTest::newRow("limit 1") << "txt" << false << 1;
  }

  void searchesEveryCatalogAsEachAlone() {
    QFETCH(QString, pattern);
    QFETCH(bool, pictures);
    QFETCH(int, limit);
    m_scope->errors.clear();
    const QStringList alone = searchEachAlone(pattern, pictures, limit);
    QVERIFY(m_scope->errors.contains("File access denied."));  // the fifo, opened alone
    QVERIFY(!alone.isEmpty());
    openCatalog("alfa");
    searchShelf(pattern, pictures, limit);
    QCOMPARE(results(pictures), alone);
    QVERIFY((pictures ? memoLines() : resultRows()).isEmpty());
    // The fifo x is the last of the shelf: counted once the search reaches it.
    const bool reachedX = alone.size() < limit;
    QCOMPARE(FormFind->Edit4->text(), QString::number(alone.size()) + (reachedX ? QString::fromUtf8(" (1 ⚠)") : ""));
    QCOMPARE(FormFind->Edit4->toolTip(), reachedX ? QString::fromUtf8("1 CD nečitelné: x") : QString());
    // The loaded catalog is untouched.
    QCOMPARE(catalog::RecordCount, 10);
    QCOMPARE(Form1->openCatalogName(), std::string("alfa"));
    QVERIFY(!FormFind->CheckBox1->isHidden());
    QVERIFY(FormFind->CheckBox2->isEnabled());
    QCOMPARE(FormFind->Button_Hledej->text(), QString("Najdi"));
    QCOMPARE(FormFind->ListView1->isHidden(), !pictures);
    QVERIFY(FormFind->Edit2->isHidden());
    FormFind->CheckBox1->setChecked(false);
  }

  // During a search the button stops it, the progress field names the catalog being read and
  // the hits so far, and what stays is a prefix of the full result; closing stops it too.
  void stoppingKeepsAPrefix_data() {
    QTest::addColumn<bool>("pictures");
    QTest::addColumn<bool>("byClosing");
    QTest::addColumn<bool>("atOnce");  // stopped right after the start, before any hit is taken
    QTest::newRow("text mode, Zastav") << false << false << false;
    QTest::newRow("picture mode, Zastav") << true << false << false;
    QTest::newRow("text mode, Zastav at once") << false << false << true;
    QTest::newRow("picture mode, Zastav at once") << true << false << true;
    QTest::newRow("closing the dialog") << false << true << false;
  }

  void stoppingKeepsAPrefix() {
    QFETCH(bool, pictures);
    QFETCH(bool, byClosing);
    QFETCH(bool, atOnce);
    // A shelf long enough to be stopped: 300 catalogs of 3000 entries.
    const QString home = QDir::currentPath();
    QTemporaryDir big;
    QDir::setCurrent(big.path());
    std::vector<testsupport::Lines> parts = {{"Velký", "Majitel"}};
    for (int i = 0; i < 3000; ++i) parts.push_back(fileEntry("soubor" + std::to_string(i) + ".txt"));
    parts.push_back({""});
    const std::vector<std::string> lines = concat(parts);
    for (int i = 0; i < 300; ++i) writeCatalog("k" + std::to_string(1000 + i) + ".cd", lines);
    Form1->NactiSoubory();
    if (!FormFind->isVisible()) FormFind->show();

    searchShelf("*.*", pictures, 30000);
    const QStringList full = results(pictures);
    QCOMPARE(full.size(), 30000);
    QVERIFY(FormFind->Edit2->isHidden());  // a search that ran to its end says nothing more

    setUp("*.*", pictures, true, 30000);
    FormFind->Button_HledejClick();
    if (atOnce) FormFind->Button_HledejClick();  // the button reads "Zastav" now
    QVERIFY(FormFind->shelfSearchRunning());
    QCOMPARE(FormFind->Button_Hledej->text(), QString("Zastav"));
    QVERIFY(FormFind->CheckBox1->isHidden());
    QVERIFY(!FormFind->CheckBox2->isEnabled());
    QVERIFY(!FormFind->Edit2->isHidden());
    // The click has returned with the search under way: the dialog answers meanwhile.
    QCOMPARE(FormFind->Edit2->text(), QString::fromUtf8("CD 1 z 300, nalezeno 0: k1000"));
    if (byClosing) {
      FormFind->close();
      QVERIFY(!FormFind->shelfSearchRunning());
      QVERIFY(memoLines().isEmpty());
      QVERIFY(FormFind->Edit4->text().isEmpty());
      QCOMPARE(FormFind->Button_Hledej->text(), QString("Najdi"));
      FormFind->show();
    } else {
      if (!atOnce) QTest::mouseClick(FormFind->Button_Hledej, Qt::LeftButton);
      QTRY_VERIFY(!FormFind->shelfSearchRunning());
      const QStringList stopped = results(pictures);
      qInfo("stopped after %d of %d hits", int(stopped.size()), int(full.size()));
      QCOMPARE(stopped, full.mid(0, stopped.size()));
      QCOMPARE(FormFind->Edit4->text(), QString::number(stopped.size()));
      QCOMPARE(FormFind->Button_Hledej->text(), QString("Najdi"));
      // A stop that cut the hits short is said where the progress was: a stopped search once
      // looked finished. One that came after the limit was reached cut nothing.
      const bool cutShort = stopped.size() < full.size();
      QCOMPARE(!FormFind->Edit2->isHidden(), cutShort);
      if (cutShort) {
        const QRegularExpressionMatch said =
            QRegularExpression("^Zastaveno po (\\d+) z 300 CD$").match(FormFind->Edit2->text());
        QVERIFY2(said.hasMatch(), qPrintable(FormFind->Edit2->text()));
        QVERIFY(said.captured(1).toInt() < 300);
      }
      // The next search, here in the open catalog, takes the note away.
      setUp("*.*", pictures, false, 5);
      FormFind->Button_HledejClick();
      QVERIFY(FormFind->Edit2->isHidden());
    }
    FormFind->CheckBox1->setChecked(false);
    // The shelf as before: x is a file while the shelf is filled, a fifo afterwards.
    QDir::setCurrent(home);
    ::unlink("x.cd");
    writeShelf();
    Form1->NactiSoubory();
    makeFifo("x.cd");
  }

  // A catalog longer than the record table is searched as far as opening it loads it, and the
  // count and its tooltip say which catalog that was.
  void aCatalogPastTheTableIsToldSearchedInPart() {
    std::vector<std::string> lines = {"Velký", "Majitel"};
    for (int i = 0; i < catalog::kRecordCapacity + 2; ++i)
      for (const std::string &line : fileEntry("f" + std::to_string(i) + (i == catalog::kRecordCapacity ? ".txt" : ".dat")))
        lines.push_back(line);
    lines.push_back("");
    writeCatalog("velky.cd", lines);
    ::unlink("x.cd");
    Form1->NactiSoubory();
    searchShelf("txt", false, 30000);
    QCOMPARE(memoLines().size(), 8);  // alfa's three, beta's three, cut's two: not velky's past the table
    QCOMPARE(FormFind->Edit4->text(), QString::fromUtf8("8 (1 zčásti)"));
    QCOMPARE(FormFind->Edit4->toolTip(),
             QString::fromUtf8("1 CD prohledáno jen zčásti (prvních 80000 záznamů, jako po otevření): velky"));
    // A catalog whose records fit is told nothing of.
    searchShelf("a1", false, 30000);
    QCOMPARE(FormFind->Edit4->text(), QString::fromUtf8("1"));
    ::unlink("velky.cd");
    writeShelf();
    Form1->NactiSoubory();
    makeFifo("x.cd");
  }

  // A hit of another catalog opens it as the shelf does, then lists the hit's directory and
  // selects the hit.
  void jumpOpensTheHitsCatalog() {
    openCatalog("alfa");
    if (!FormFind->isVisible()) FormFind->show();
    searchShelf(QString::fromUtf8("kůň"), true);
    const std::string path = "\xC5\xBD\xC4\x8F\xC3\xA1r backup\\P\xF8ihl\xE1\x9Aky\\";
    const std::string name = "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2.txt";
    const int row = resultRowOf("beta", name);
    QVERIFY(row >= 0);
    FormFind->ListView1->setSelectedRow(row);
    QTest::keyClick(FormFind->ListView1->currentView(), Qt::Key_Return);

    QVERIFY(!FormFind->isVisible());
    QCOMPARE(Form1->openCatalogName(), std::string("beta"));
    std::string selected;
    QVERIFY(Form1->selectedCatalog(selected));
    QCOMPARE(selected, std::string("beta"));
    QCOMPARE(catalog::RecordCount, 8);
    QCOMPARE(catalog::CurrentPath, path);
    QCOMPARE(Form1->Edit1.bytes, path);
    QCOMPARE(Form1->windowTitle(), QString::fromUtf8("Diskarta - beta \\\\ Žďár backup\\Přihlášky\\"));
    QCOMPARE(Form1->panel(0).bytes, std::string("beta"));
    const int hit = Form1->ListView1->selectedRow();
    QVERIFY(hit >= 0);
    QCOMPARE(Form1->ListView1->row(hit).caption, name);

    // A catalog named in Windows-1250 is reached by its bytes.
    FormFind->show();
    searchShelf("srna", true);
    QCOMPARE(FormFind->ListView1->rowCount(), 1);
    FormFind->ListView1->setSelectedRow(0);
    QTest::keyClick(FormFind->ListView1->currentView(), Qt::Key_Return);
    QCOMPARE(Form1->openCatalogName(), std::string(kCp1250Catalog));
    QCOMPARE(Form1->ListView1->row(Form1->ListView1->selectedRow()).caption, std::string("srna.jpg"));
    FormFind->CheckBox1->setChecked(false);
  }

  // A hit in the loaded catalog does not load it again; a hit of a catalog deleted meanwhile
  // shows the error box and changes nothing.
  void jumpIntoADeletedCatalogChangesNothing() {
    openCatalog("beta");
    FormFind->show();
    searchShelf("*.*", true);
    catalog::CurrentPath = "\xC5\xBD\xC4\x8F\xC3\xA1r backup\\";
    Form1->VypisAdresar();
    const QString title = Form1->windowTitle();
    QVERIFY(::unlink("alfa.cd") == 0);
    m_scope->errors.clear();
    const int row = resultRowOf("alfa", "a2.txt");
    QVERIFY(row >= 0);
    FormFind->ListView1->setSelectedRow(row);
    QTest::keyClick(FormFind->ListView1->currentView(), Qt::Key_Return);

    QCOMPARE(m_scope->errors, QStringList{"File not found."});
    QVERIFY(FormFind->isVisible());
    QCOMPARE(catalog::RecordCount, 8);
    QCOMPARE(Form1->openCatalogName(), std::string("beta"));
    QCOMPARE(catalog::CurrentPath, std::string("\xC5\xBD\xC4\x8F\xC3\xA1r backup\\"));
    QCOMPARE(Form1->windowTitle(), title);
    std::string selected;
    QVERIFY(Form1->selectedCatalog(selected));
    QCOMPARE(selected, std::string("beta"));

    // The loaded catalog's hit jumps without loading.
    const int own = resultRowOf("beta", "b.txt");
    FormFind->ListView1->setSelectedRow(own);
    QTest::keyClick(FormFind->ListView1->currentView(), Qt::Key_Return);
    QVERIFY(m_scope->errors.size() == 1);
    QCOMPARE(catalog::CurrentPath, std::string());
    QCOMPARE(Form1->ListView1->row(Form1->ListView1->selectedRow()).caption, std::string("b.txt"));
    FormFind->CheckBox1->setChecked(false);
    FormFind->CheckBox2->setChecked(false);
  }
};

QTEST_MAIN(ShelfSearchDialogTest)
#include "shelf_search_dialog_test.moc"
