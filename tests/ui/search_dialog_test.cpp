// The search dialog: searching the open catalog, the two modes, the limit field, the jump to a
// hit, the layout rule and closing.
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSizeGrip>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include "ui/controls/text_lines_view.h"

#include <algorithm>
#include <string>
#include <vector>

#include "catalog/images.h"
#include "catalog/records.h"
#include "tests/support/catalog_lines.h"
#include "ui/main_window/main_window.h"
#include "ui/search/search_dialog.h"
#include "ui/app/startup.h"
#include "ui/controls/list_control.h"
#include "ui/controls/up_down.h"

namespace {

using testsupport::concat;
using testsupport::dirEntry;
using testsupport::fileEntry;
using testsupport::writeCatalog;

// Records of CD1, in table order (the path each is examined under in brackets):
//  1 README.TXT ()   2 [A] ()   3 a1.txt (A\)   4 [DOCS] (A\)   5 deep.doc (A\DOCS\)
//  6 end of DOCS     7 a2.txt (A\)   8 end of A   9 [B] ()   10 [E] (B\)   11 end of E
// 12 end of B       13 z.dat ()   14 čti.txt ()   15 ČTI.TXT ()   16 end of the root
// B follows A, so a search in B must not report A's entries; E is empty.
// CD3 mixes the two encodings, as a catalog written on Windows and extended on
// Linux holds them: [Žďár backup] (UTF-8) holds [Přihlášky] (Windows-1250) with Žluťoučký kůň.txt
// (Windows-1250), then 100 plain files and Žlutý kůň.txt (UTF-8), which sorts last; the root
// holds Přihláška.doc (Windows-1250).
constexpr char kZdarUtf8[] = "\xC5\xBD\xC4\x8F\xC3\xA1r backup";
// An escape such as \xF8 takes in every hex digit after it, so the letter that follows must not be
// one: the i after \xF8 and the k after \x9A end their escapes. Keep this in mind when changing a
// name spelled in bytes.
constexpr char kPrihlaskyCp1250[] = "P\xF8ihl\xE1\x9Aky";
// A catalog is a flat run of entries, in which {""} closes the directory opened last. Here the
// first one closes Přihlášky, the one after the loop closes Žďár backup, and the last one closes
// the root. A missing or extra one would move the entries behind it to another directory.
void writeMixedCatalog() {
  std::vector<testsupport::Lines> parts = {{"Smíšený", "Majitel"},
                                           dirEntry(kZdarUtf8),
                                           dirEntry(kPrihlaskyCp1250),
                                           fileEntry("\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2.txt"),
                                           {""}};
  // Counting from 100 gives soubor100.txt to soubor199.txt, all with three digits, so that order
  // by text and order by number are the same.
  for (int i = 0; i < 100; ++i) parts.push_back(fileEntry("soubor" + std::to_string(100 + i) + ".txt"));
  parts.push_back(fileEntry("\xC5\xBDlut\xC3\xBD k\xC5\xAF\xC5\x88.txt"));
  parts.push_back({""});
  // Stands after the end of Žďár backup, hence in the root: a Windows-1250 name whose path holds
  // no UTF-8 part.
  parts.push_back(fileEntry("P\xF8ihl\xE1\x9Aka.doc"));
  parts.push_back({""});
  writeCatalog("CD3.cd", concat(parts));
}

// Selects the shelf row with this caption and runs the double-click handler on the selection.
// Without a matching row the selection stays as it was and the handler runs with that. The name is
// the caption, "CD1" for the file CD1.cd.
void openCatalog(const std::string &name) {
  ui::ListControl *shelf = Form1->ListView2;
  for (int i = 0; i < shelf->rowCount(); ++i)
    if (shelf->row(i).caption == name) shelf->setSelectedRow(i);
  // The handler is called directly, not through mouse events, so the main window need not be on
  // the screen.
  Form1->ListView2DblClick();
}

// Writes under relative names, so the current directory must already be the temporary one. It has
// to run before the windows are created, because the shelf is expected to list these catalogs
// right afterwards.
void writeFixtureCatalogs() {
  // The first pair is the header and counts as no record. The 16 entries after it are the records
  // 1 to 16 of the table above; five of them (6, 8, 11, 12 and 16) are end records, which leaves
  // the 11 entries that "*.*" finds.
  writeCatalog("CD1.cd", concat({{"Popis", "Majitel"},
                                 fileEntry("README.TXT", "10", "24.12.1999 13:45:02"),
                                 dirEntry("A"),
                                 fileEntry("a1.txt", "1"),
                                 dirEntry("DOCS"),
                                 fileEntry("deep.doc", "2"),
                                 {""},
                                 fileEntry("a2.txt", "3"),
                                 {""},
                                 dirEntry("B"),
                                 dirEntry("E"),
                                 {""},
                                 {""},
                                 fileEntry("z.dat", "4"),
                                 fileEntry("čti.txt", "5"),
                                 fileEntry("ČTI.TXT", "6"),
                                 {""}}));
  // Only a header and the end of the root: a catalog without entries. A hit reported under the
  // name CD2 can therefore not come from its own records.
  writeCatalog("CD2.cd", {"Druhý", "Majitel", ""});
  writeMixedCatalog();
}

// In record order, and the data tables pick from it by position: mid(2, 4) is a1.txt, [DOCS],
// deep.doc and a2.txt, the whole of A. An entry added in the middle shifts all these picks. The
// strings are raw, so the two backslashes after CD1 are really two characters.
const QStringList kAllHitsOfCd1 = {
    R"(CD1 \\ README.TXT)",      R"(CD1 \\ [A])",      R"(CD1 \\ A\a1.txt)", R"(CD1 \\ A\[DOCS])",
    R"(CD1 \\ A\DOCS\deep.doc)", R"(CD1 \\ A\a2.txt)", R"(CD1 \\ [B])",      R"(CD1 \\ B\[E])",
    R"(CD1 \\ z.dat)",           R"(CD1 \\ čti.txt)",  R"(CD1 \\ ČTI.TXT)"};

// The empty text is handled on its own because splitting it would give a list of one empty line,
// and a search without hits would look like one hit.
QStringList memoLines() {
  const QString text = FormFind->Memo1->toPlainText();
  return text.isEmpty() ? QStringList() : text.split(u'\n');
}

// A row as "caption|Adresář|Soubor|Velikost|Datum|Atribut|picture".
QStringList resultRows() {
  // Decodes the cells as UTF-8, which fits the names of CD1. The Windows-1250 names of CD3 would
  // not survive this, so the tests on CD3 read the view's own text instead.
  QStringList rows;
  const ui::ListControl *list = FormFind->ListView1;
  for (int i = 0; i < list->rowCount(); ++i) {
    const ui::ListRow &row = list->row(i);
    QStringList cells = {QString::fromStdString(row.caption)};
    // The record's fields; the disc's location after them is tried on its own.
    for (std::size_t c = 0; c < std::min<std::size_t>(row.subItems.size(), 5); ++c) cells << QString::fromStdString(row.subItems[c]);
    cells << QString::number(row.image);
    rows << cells.join(u'|');
  }
  return rows;
}

// Compares stored bytes, not shown text: a Windows-1250 name must be passed in its Windows-1250
// bytes. Sub-item 0 is the directory path and 1 the name, with brackets for a directory. Gives the
// first match, or -1 when there is none.
int resultRowOf(const std::string &name) {
  for (int i = 0; i < FormFind->ListView1->rowCount(); ++i)
    if (FormFind->ListView1->row(i).subItems.at(1) == name) return i;
  return -1;
}

// Resets the limit to 500, then leaves limitText typed in the field.
void typeLimit(const QString &limitText) {
  FormFind->Edit3->setText("500");
  // Reading the position is what makes the control take 500 in as its last valid limit. Without
  // this call a text such as "abc" would fall back to whatever limit an earlier test had left.
  FormFind->UpDown1->position();
  FormFind->Edit3->setText(limitText);
}

// Sets up the global path and the dialog's controls, then runs the button's handler; the results
// can be read as soon as it returns. The path is in stored bytes with a closing backslash, and
// empty for the root. The default limit of 500 is above the 11 entries of CD1 and the 105 of CD3,
// so it cuts nothing off. Mode, pattern and limit stay set afterwards, which is why picture-mode
// tests uncheck the box at their end.
void search(const QByteArray &path, const QString &pattern, bool pictures, const QString &limitText = "500") {
  catalog::CurrentPath = path.toStdString();
  FormFind->Edit1->setText(pattern);
  FormFind->CheckBox1->setChecked(pictures);
  typeLimit(limitText);
  FormFind->Button_HledejClick();
}

// A failed check in here is recorded but returns only from this helper; the calling test goes on
// with its next line.
void showDialog() {
  FormFind->show();
  QVERIFY(QTest::qWaitForWindowExposed(FormFind));
}

}  // namespace

// Drives the program's one search dialog against CD1 and CD3. The dialog, the loaded catalog, the
// current path and the shelf's selection are shared by all tests, and Qt Test runs the slots in
// the order they are declared. A test that loads CD3 therefore loads CD1 again, one that turns on
// picture mode turns it off, and a new test must leave the same state: CD1 loaded and text mode
// on.
class SearchDialogTest : public QObject {
  Q_OBJECT

 private:
  // Holds the catalogs and is the current directory for the whole run. Created in initTestCase and
  // deleted in cleanupTestCase, which also removes the files in it.
  QTemporaryDir *m_dir = nullptr;
  QRect m_limitField;  // as the dialog places it at first; no resize moves it

 private slots:
  void initTestCase() {
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // Must come before the fixtures are written, since they and the card files of later tests go
    // by relative names.
    QDir::setCurrent(m_dir->path());
    writeFixtureCatalogs();
    ui::createWindows();
    // Read before any test resizes the dialog; layoutFollowsTheWindowSize compares against it at
    // every size.
    m_limitField = FormFind->Edit3->geometry();
    // Open CD1 from the shelf, as the user does.
    openCatalog("CD1");
    // The count takes in the five end records, so it is 16 and not 11.
    QCOMPARE(catalog::RecordCount, 16);
  }

  // Reverses the set-up: the windows go first, while their working directory still exists.
  void cleanupTestCase() {
    ui::destroyWindows();
    delete m_dir;
  }

  // The first search of a fresh dialog runs as its controls show it: in the mode of its check
  // box, into the one result area in view, with the limit its field holds, and without leaving
  // the progress field on.
  void freshDialogSearchesAsItsControlsShow() {
    // Has to stay the first test: it looks at the check box and the limit as the dialog was
    // created with them, and every later search sets both. It takes neither value for granted but
    // reads them and derives what to expect.
    showDialog();
    const bool pictures = FormFind->CheckBox1->isChecked();
    // isHidden() tells whether the control itself was hidden, whatever the state of the window
    // around it. Exactly one of the list and the text area may be shown, and the progress field
    // not at all.
    const auto onlyItsAreaShown = [&] {
      return FormFind->ListView1->isHidden() == !pictures && FormFind->Memo1->isHidden() == pictures &&
             FormFind->Edit2->isHidden();
    };
    QVERIFY(onlyItsAreaShown());
    QVERIFY(FormFind->Edit4->text().isEmpty());
    bool limitRead = false;
    const int limit = FormFind->Edit3->text().toInt(&limitRead);
    QVERIFY2(limitRead && limit > 0, qPrintable(FormFind->Edit3->text()));

    // Sets the path and the pattern by hand instead of through search(), which would overwrite the
    // very mode and limit under test.
    catalog::CurrentPath.clear();
    FormFind->Edit1->setText("*.*");
    FormFind->Button_HledejClick();
    const int hits = pictures ? FormFind->ListView1->rowCount() : int(memoLines().size());
    // With a limit of 500 this expects all 11 hits; with a limit of 5 it would expect 5.
    QCOMPARE(hits, std::min(limit, int(kAllHitsOfCd1.size())));
    QCOMPARE(FormFind->Edit4->text(), QString::number(hits));
    QVERIFY(onlyItsAreaShown());
  }

  // The progress text holds the number of the last examined record plus one. From the root the
  // records 1 to 15 are examined, giving 16; in A the records 3 to 8, giving 9. It thus tells
  // where the search stopped, which the hits alone do not.
  void searchInTextMode_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("progress");

    const QString all = "500";
    QTest::newRow("root: every entry in record order, never the record at RecordCount")
        << QByteArray() << "*.*" << all << kAllHitsOfCd1 << "Test č.: 16";
    // The end of DOCS, record 6, must not end the search: a2.txt is record 7 and still belongs to
    // A. Only A's own end, record 8, does, and B behind it is not reached.
    QTest::newRow("subdirectory: its listing and below, up to its own end record")
        << QByteArray("A\\") << "*.*" << all << kAllHitsOfCd1.mid(2, 4) << "Test č.: 9";
    // The listing of E starts at record 11, which is already its end: one record examined, no hit,
    // and 11 + 1 = 12.
    QTest::newRow("empty directory: only its end record is examined")
        << QByteArray("B\\E\\") << "*.*" << all << QStringList() << "Test č.: 12";
    // A pattern without a star matches anywhere in a name. Only directory names hold a bracket, so
    // this finds the four directories, each under its parent's path.
    QTest::newRow("directories under their parents' paths, with their brackets")
        << QByteArray() << "[" << all
        << QStringList{kAllHitsOfCd1[1], kAllHitsOfCd1[3], kAllHitsOfCd1[6], kAllHitsOfCd1[7]} << "Test č.: 16";
    // Record 1, README.TXT, is the hit that fills the limit, so the progress stays at 1 + 1 = 2.
    QTest::newRow("limit 1 stops right after the first hit") << QByteArray() << "*.*"
                                                             << "1" << kAllHitsOfCd1.mid(0, 1) << "Test č.: 2";
    // Counting starts at A's first record: a1.txt is record 3 and [DOCS] record 4, and the second
    // hit stops the search at 4 + 1 = 5.
    QTest::newRow("limit reached by a later hit in a subdirectory") << QByteArray("A\\") << "*.*"
                                                                    << "2" << kAllHitsOfCd1.mid(2, 2) << "Test č.: 5";
    QTest::newRow("a typed limit is taken without an arrow") << QByteArray() << "*.*"
                                                             << "3" << kAllHitsOfCd1.mid(0, 3) << "Test č.: 4";
    // The limit falls back to the 500 that typeLimit had the control take in just before.
    QTest::newRow("letters in the limit field keep the last limit") << QByteArray() << "*.*"
                                                                    << "abc" << kAllHitsOfCd1 << "Test č.: 16";
    QTest::newRow("0 keeps the last limit") << QByteArray() << "*.*"
                                            << "0" << kAllHitsOfCd1 << "Test č.: 16";
    QTest::newRow("a limit above the hits runs to the end of the range")
        << QByteArray("A\\") << "*.*"
        << "30000" << kAllHitsOfCd1.mid(2, 4) << "Test č.: 9";
    QTest::newRow("a lone star never matches, the range is still walked")
        << QByteArray() << "*" << all << QStringList() << "Test č.: 16";
    // README.TXT and ČTI.TXT are found by the small letters txt, while the next row shows that č
    // and Č stay different.
    QTest::newRow("letters a to z match in either case")
        << QByteArray() << "*txt*" << all
        << QStringList{kAllHitsOfCd1[0], kAllHitsOfCd1[2], kAllHitsOfCd1[5], kAllHitsOfCd1[9], kAllHitsOfCd1[10]}
        << "Test č.: 16";
    QTest::newRow("a small č does not match a capital Č")
        << QByteArray() << "č" << all << QStringList{kAllHitsOfCd1[9]} << "Test č.: 16";
    QTest::newRow("the initial pattern is searched like any other")
        << QByteArray() << "Hledaný soubor" << all << QStringList() << "Test č.: 16";
    // No record is examined, so nothing writes to the progress field and it keeps the marker
    // "before" that the test put there.
    QTest::newRow("a path that names no directory examines nothing")
        << QByteArray("X\\") << "*.*" << all << QStringList() << "before";
  }

  void searchInTextMode() {
    QFETCH(QByteArray, path);
    QFETCH(QString, pattern);
    QFETCH(QString, limit);
    QFETCH(QStringList, lines);
    QFETCH(QString, progress);

    // A marker that no search writes, so that an untouched progress field can be told from a
    // rewritten one.
    FormFind->Edit2->setText("before");
    bool progressShown = false;
    // In text mode the field's text does change during the search, but hidden. Looking at each
    // change catches a field that is shown only for a moment and hidden again by the end.
    const auto watch = connect(FormFind->Edit2, &QLineEdit::textChanged, this,
                               [&] { progressShown = progressShown || !FormFind->Edit2->isHidden(); });
    search(path, pattern, false, limit);
    // The lambda refers to a local variable of this function, so the connection must not outlive
    // it: the next change of the text would write to a variable that is gone.
    disconnect(watch);

    QCOMPARE(memoLines(), lines);
    // The dialog's own count of lines must agree with the text that is really in the area.
    QCOMPARE(FormFind->memoLineCount(), int(lines.size()));
    QCOMPARE(FormFind->ListView1->rowCount(), 0);
    QCOMPARE(FormFind->Edit4->text(), QString::number(lines.size()));
    QCOMPARE(FormFind->Edit2->text(), progress);
    QVERIFY2(!progressShown, "text mode shows no progress");
    QVERIFY(!FormFind->Memo1->isHidden());
    QVERIFY(!FormFind->CheckBox1->isHidden());
  }

  void searchInPictureMode_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QStringList>("rows");

    const QString documents = QString::number(catalog::kImageDocuments);
    const QString directory = QString::number(catalog::kImageDirectory);
    const QString file = QString::number(catalog::kImageFile);
    // The cells every directory row ends with, from the size column on: <DIR>, date, attributes
    // and picture number.
    const QString dirCells = "<DIR>|2.2.2002 10:00:00|d----|" + directory;
    // Of the files only z.dat has the plain file picture; the .txt, .TXT and .doc names have the
    // documents picture, so the choice does not depend on the case of the extension.
    const QStringList all = {
        "CD1||README.TXT|10|24.12.1999 13:45:02| -a--|" + documents,
        "CD1||[A]|" + dirCells,
        R"(CD1|A\|a1.txt|1|1.1.2000| -a--|)" + documents,
        R"(CD1|A\|[DOCS]|)" + dirCells,
        R"(CD1|A\DOCS\|deep.doc|2|1.1.2000| -a--|)" + documents,
        R"(CD1|A\|a2.txt|3|1.1.2000| -a--|)" + documents,
        "CD1||[B]|" + dirCells,
        R"(CD1|B\|[E]|)" + dirCells,
        "CD1||z.dat|4|1.1.2000| -a--|" + file,
        "CD1||čti.txt|5|1.1.2000| -a--|" + documents,
        "CD1||ČTI.TXT|6|1.1.2000| -a--|" + documents,
    };
    // All rows carry the same caption, so the sorted list keeps them in record order.
    QTest::newRow("root, every entry") << QByteArray() << "500" << all;
    // The first two hits in A are records 3 and 4: a1.txt and [DOCS].
    QTest::newRow("subdirectory, limit 2") << QByteArray("A\\") << "2" << all.mid(2, 2);
  }

  void pictureModeHitsTellWhereTheDiscIsKept() {
    // No card tells a location: the column is not shown.
    search(QByteArray(), "*.TXT", true);
    // Needs a directory without card files, so each test that writes a card deletes it again.
    QVERIFY(FormFind->ListView1->isColumnHidden(TFormFind::kLocationColumn));
    // The card is named after the catalog file with .card added. The search that follows shows its
    // location without the catalog being opened again.
    testsupport::writeFile("CD1.cd.card", "diskarta-card=1\nlocation=Skříň 2\n");
    search(QByteArray(), "*.TXT", true);
    QVERIFY(!FormFind->ListView1->isColumnHidden(TFormFind::kLocationColumn));
    // Without this check an empty list would pass the loop below without a single comparison.
    QVERIFY(FormFind->ListView1->rowCount() > 0);
    for (int i = 0; i < FormFind->ListView1->rowCount(); ++i)
      QCOMPARE(FormFind->ListView1->row(i).subItems.at(5), std::string("Skříň 2"));
    ::unlink("CD1.cd.card");
    FormFind->CheckBox1->setChecked(false);
  }

  // Text lines have the location after the catalog's name, where the card tells one.
  void textModeHitsTellWhereTheDiscIsKept() {
    search(QByteArray(), "README.TXT", false);
    // Here the backslashes are escaped in an ordinary literal: four in the source are the same two
    // characters as in the raw strings of kAllHitsOfCd1.
    QCOMPARE(memoLines(), QStringList{"CD1 \\\\ README.TXT"});
    testsupport::writeFile("CD1.cd.card", "diskarta-card=1\nlocation=Skříň 2\n");
    search(QByteArray(), "README.TXT", false);
    // The location goes in brackets between the catalog's name and the two backslashes; the rest
    // of the line is unchanged.
    QCOMPARE(memoLines(), QStringList{QString::fromUtf8("CD1 [Skříň 2] \\\\ README.TXT")});
    ::unlink("CD1.cd.card");
  }

  void searchInPictureMode() {
    QFETCH(QByteArray, path);
    QFETCH(QString, limit);
    QFETCH(QStringList, rows);

    search(QByteArray(), "*.*", false);  // text-mode hits, which the picture-mode search clears
    // Which controls were shown at one moment of the search; true means not hidden.
    struct Look {
      bool list, checkBox, progress, memo;
    };
    std::vector<Look> looks;
    // Each change of the progress text gives one snapshot from inside the running search. This is
    // the only chance to see that state, since the controls are switched back before the search
    // returns.
    const auto watch = connect(FormFind->Edit2, &QLineEdit::textChanged, this, [&] {
      looks.push_back({!FormFind->ListView1->isHidden(), !FormFind->CheckBox1->isHidden(), !FormFind->Edit2->isHidden(),
                       !FormFind->Memo1->isHidden()});
    });
    search(path, "*.*", true, limit);
    // Must be cut before the function ends, as the lambda holds a reference to the local vector.
    disconnect(watch);

    QCOMPARE(resultRows(), rows);
    QVERIFY(memoLines().isEmpty());
    QCOMPARE(FormFind->memoLineCount(), 0);
    QCOMPARE(FormFind->Edit4->text(), QString::number(rows.size()));
    // During the search only the big label and the progress field are in view.
    QVERIFY(!looks.empty());
    for (const Look &look : looks) {
      QVERIFY(!look.list && !look.checkBox && look.progress && !look.memo);
    }
    QVERIFY(!FormFind->ListView1->isHidden());
    QVERIFY(!FormFind->CheckBox1->isHidden());
    QVERIFY(FormFind->Edit2->isHidden());
    FormFind->CheckBox1->setChecked(false);
  }

  void hitsCarryTheShelfsSelectedCatalog_data() {
    QTest::addColumn<QByteArray>("selected");
    QTest::addColumn<QString>("firstLine");
    // The records searched are still those of CD1, since CD2 is only selected and not opened. The
    // hit is CD1's README.TXT under the name of CD2.
    QTest::newRow("the shelf's selected row, not the loaded catalog") << QByteArray("CD2") << R"(CD2 \\ README.TXT)";
    QTest::newRow("no shelf row selected: the catalog opened last") << QByteArray() << R"(CD1 \\ README.TXT)";
  }

  void hitsCarryTheShelfsSelectedCatalog() {
    QFETCH(QByteArray, selected);
    QFETCH(QString, firstLine);
    ui::ListControl *shelf = Form1->ListView2;
    // Clears the selection first, so the row with an empty name really runs without one. That row
    // comes last and leaves the shelf unselected for the tests that follow.
    shelf->setSelectedRow(-1);
    for (int i = 0; i < shelf->rowCount(); ++i)
      if (!selected.isEmpty() && shelf->row(i).caption == selected.toStdString()) shelf->setSelectedRow(i);
    // A limit of 1 keeps the result to one line, the hit on record 1.
    search(QByteArray(), "*.*", false, "1");
    QCOMPARE(memoLines(), QStringList{firstLine});
  }

  void switchingModes() {
    search(QByteArray(), "*.*", false);
    const QStringList lines = memoLines();
    QCOMPARE(lines.size(), 11);
    // click() toggles the box as a user would. The search above left it unchecked, so the first
    // click goes to pictures and the second back to text.
    FormFind->CheckBox1->click();
    QVERIFY(!FormFind->ListView1->isHidden());
    QVERIFY(FormFind->Memo1->isHidden());
    QCOMPARE(FormFind->ListView1->rowCount(), 0);  // the other mode's area is empty
    FormFind->CheckBox1->click();
    QVERIFY(FormFind->ListView1->isHidden());
    QVERIFY(!FormFind->Memo1->isHidden());
    // Neither click searched or cleared anything.
    QCOMPARE(memoLines(), lines);
    QCOMPARE(FormFind->Edit4->text(), QString("11"));
  }

  // A search paints only what it changed, yet ends with the dialog on the screen as a repaint of
  // the whole dialog leaves it, in either mode, after hits or none, and across a switch of mode.
  void searchEndsWithTheDialogOnTheScreen_data() {
    // Two searches in a row, each with its pattern and its mode. No name in CD1 contains "nic", so
    // "*nic*" stands for a search without hits.
    QTest::addColumn<QString>("firstPattern");
    QTest::addColumn<bool>("firstPictures");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("pictures");
    QTest::newRow("text, hits then none") << "*.*" << false << "*nic*" << false;
    QTest::newRow("text, none then hits") << "*nic*" << false << "*.*" << false;
    QTest::newRow("text, other hits") << "*.*" << false << "a*" << false;
    QTest::newRow("text, none again") << "*nic*" << false << "*nic*" << false;
    QTest::newRow("pictures, hits then none") << "*.*" << true << "*nic*" << true;
    QTest::newRow("pictures, none then hits") << "*nic*" << true << "*.*" << true;
    QTest::newRow("text hits, then pictures") << "*.*" << false << "*.txt" << true;
    QTest::newRow("pictures hits, then text") << "*.*" << true << "*.txt" << false;
  }
  void searchEndsWithTheDialogOnTheScreen() {
    QFETCH(QString, firstPattern);
    QFETCH(bool, firstPictures);
    QFETCH(QString, pattern);
    QFETCH(bool, pictures);
    showDialog();
    search(QByteArray(), firstPattern, firstPictures);
    // Lets everything the first search still had to paint reach the screen. After the second
    // search there is deliberately no such call: the picture is taken at once, so that search must
    // have painted its result by itself.
    QCoreApplication::processEvents();
    search(QByteArray(), pattern, pictures);
    const auto onScreen = [] {
      // Takes the pixels from the screen and not from a fresh rendering of the widget, which would
      // paint the missing parts and hide the difference looked for. Both pictures go to the same
      // format, so that they compare by colour alone.
      return FormFind->screen()->grabWindow(FormFind->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage afterSearch = onScreen();
    // repaint() paints before it returns, so the second picture needs no event loop in between.
    FormFind->repaint();
    const QImage afterWholeRepaint = onScreen();
    // Makes sure the whole dialog was caught before the pixels are compared.
    QCOMPARE(afterSearch.size(), FormFind->size());
    QVERIFY(afterSearch == afterWholeRepaint);
    FormFind->CheckBox1->setChecked(false);
  }

  void enterSearchesOnlyFromThePatternField() {
    catalog::CurrentPath.clear();
    FormFind->Edit1->setText("*.*");
    // Emptied so that a search started by the first key press could not go unnoticed. Mode and
    // limit are the ones the previous test left: text, and 500.
    FormFind->Edit4->clear();
    FormFind->Memo1->clear();
    QTest::keyClick(FormFind->Edit3, Qt::Key_Return);
    QVERIFY(FormFind->Edit4->text().isEmpty());
    QVERIFY(FormFind->Memo1->toPlainText().isEmpty());
    // Enter in the limit field must not close the dialog either. The dialog is on the screen from
    // the tests before.
    QVERIFY(FormFind->isVisible());
    QTest::keyClick(FormFind->Edit1, Qt::Key_Return);
    QCOMPARE(FormFind->Edit4->text(), QString("11"));
    QCOMPARE(memoLines(), kAllHitsOfCd1);
  }

  void tabOrder_data() {
    QTest::addColumn<bool>("pictures");
    QTest::addColumn<QStringList>("order");
    // Hidden controls are passed over: the progress field, and the result area not in use.
    QTest::newRow("text mode") << false << QStringList{"Button_Hledej", "CheckBox1", "Memo1", "Edit3",
                                                       "Edit4",         "UpDown1",   "Edit1"};
    QTest::newRow("picture mode") << true << QStringList{"Button_Hledej", "CheckBox1", "Edit3", "Edit4",
                                                         "UpDown1",       "ListView1", "Edit1"};
  }

  void tabOrder() {
    QFETCH(bool, pictures);
    QFETCH(QStringList, order);
    const QStringList controls = {"ListView1", "Edit1", "Button_Hledej", "Edit2",  "CheckBox1",
                                  "Memo1",     "Edit3", "Edit4",         "UpDown1"};
    FormFind->CheckBox1->setChecked(pictures);
    // The focus follows the Tab key only in the active window.
    FormFind->activateWindow();
    FormFind->Edit1->setFocus();
    QStringList visited;
    for (int i = 0; i < order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      // The focus may lie on an inner widget, such as the view inside a list control. Going up the
      // parents until a known name turns up counts it as the control it belongs to; "?" marks a
      // focus outside all of them.
      QWidget *w = QApplication::focusWidget();
      while (w && !controls.contains(w->objectName())) w = w->parentWidget();
      visited << (w ? w->objectName() : QString("?"));
    }
    // Put back before the comparison, because a failed comparison leaves the function and the
    // later tests would start in picture mode.
    FormFind->CheckBox1->setChecked(false);
    QCOMPARE(visited, order);
  }

  // "position" is the limit the control takes in, "text" what the field shows afterwards. Reading
  // alone leaves the typed text as it is, even when it is refused; a step writes the new number in
  // the locale's form.
  void limitField_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("action");  // read, up, down (arrows), keyUp, keyDown (in the field)
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");

    const QString nbsp = QChar(0x00A0);
    QTest::newRow("a typed number is taken at once") << "C"
                                                     << "3"
                                                     << "read" << 3 << "3";
    QTest::newRow("30000 is taken") << "C"
                                    << "30000"
                                    << "read" << 30000 << "30000";
    QTest::newRow("letters keep the last limit and stay") << "C"
                                                          << "abc"
                                                          << "read" << 500 << "abc";
    QTest::newRow("empty keeps the last limit") << "C"
                                                << ""
                                                << "read" << 500 << "";
    QTest::newRow("0 keeps the last limit") << "C"
                                            << "0"
                                            << "read" << 500 << "0";
    QTest::newRow("above 30000 keeps the last limit") << "C"
                                                      << "40000"
                                                      << "read" << 500 << "40000";
    QTest::newRow("a sign is not part of a whole number") << "C"
                                                          << "-3"
                                                          << "read" << 500 << "-3";
    QTest::newRow("group separators are left out") << "C"
                                                   << "1,200"
                                                   << "read" << 1200 << "1,200";
    QTest::newRow("Czech group separator") << "cs_CZ"
                                           << "1" + nbsp + "200"
                                           << "read" << 1200 << "1" + nbsp + "200";
    // A typed blank is a different character from the no-break space of the row above, yet it is
    // read as the same separator.
    QTest::newRow("Czech: a typed blank for the separator") << "cs_CZ"
                                                            << "1 200"
                                                            << "read" << 1200 << "1 200";
    // In Czech the comma is the decimal sign, so this is no whole number and the last limit stays.
    QTest::newRow("Czech: a comma is no separator") << "cs_CZ"
                                                    << "1,200"
                                                    << "read" << 500 << "1,200";
    QTest::newRow("up arrow steps by 100") << "C"
                                           << "500"
                                           << "up" << 600 << "600";
    QTest::newRow("down arrow steps by 100") << "C"
                                             << "500"
                                             << "down" << 400 << "400";
    QTest::newRow("Up key in the field") << "C"
                                         << "500"
                                         << "keyUp" << 600 << "600";
    QTest::newRow("Down key in the field") << "C"
                                           << "500"
                                           << "keyDown" << 400 << "400";
    // The step starts from the typed 250 and not from the last limit: 250 + 100 = 350. Starting
    // from 500 would give 600.
    QTest::newRow("an arrow takes a typed number first") << "C"
                                                         << "250"
                                                         << "up" << 350 << "350";
    QTest::newRow("an arrow after letters steps from the last limit") << "C"
                                                                      << "abc"
                                                                      << "up" << 600 << "600";
    // 50 - 100 is below the range, so the result is held at 1.
    QTest::newRow("never below 1") << "C"
                                   << "50"
                                   << "down" << 1 << "1";
    // Steps add 100 to the number as it is, with no rounding to whole hundreds: 1 gives 101.
    QTest::newRow("from 1 up") << "C"
                               << "1"
                               << "up" << 101 << "101";
    // 29950 + 100 would be 30050 and is held at 30000. The step writes the number anew, hence the
    // separator that was not typed.
    QTest::newRow("never above 30000, written in groups") << "C"
                                                          << "29950"
                                                          << "up" << 30000 << "30,000";
    QTest::newRow("Czech groups") << "cs_CZ"
                                  << "2950"
                                  << "keyUp" << 3050 << "3" + nbsp + "050";
  }

  void limitField() {
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, action);
    QFETCH(int, position);
    QFETCH(QString, text);

    // Set before the text is typed, since the control reads and writes the number by the default
    // locale.
    QLocale::setDefault(QLocale(locale));
    typeLimit(typed);
    // The action "read" matches none of these four lines, so for it the field is only read.
    if (action == "up") QTest::mouseClick(FormFind->UpDown1->upButton(), Qt::LeftButton);
    if (action == "down") QTest::mouseClick(FormFind->UpDown1->downButton(), Qt::LeftButton);
    if (action == "keyUp") QTest::keyClick(FormFind->Edit3, Qt::Key_Up);
    if (action == "keyDown") QTest::keyClick(FormFind->Edit3, Qt::Key_Down);
    // Read while the row's locale still applies: "1,200" is 1200 in one locale and refused in the
    // other. The locale is put back before the comparisons, so that a failure does not carry it
    // into later tests.
    const int taken = FormFind->UpDown1->position();
    QLocale::setDefault(QLocale::c());

    QCOMPARE(taken, position);
    QCOMPARE(FormFind->Edit3->text(), text);
  }

  void jumpToHit_data() {
    QTest::addColumn<QByteArray>("hit");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("a file hit by double click") << QByteArray("deep.doc") << false << QByteArray("A\\DOCS\\");
    QTest::newRow("a file hit by Enter") << QByteArray("a2.txt") << true << QByteArray("A\\");
    QTest::newRow("a directory hit: its parent, with its row") << QByteArray("[DOCS]") << false << QByteArray("A\\");
    QTest::newRow("a file in the root") << QByteArray("README.TXT") << true << QByteArray();
  }

  void jumpToHit() {
    QFETCH(QByteArray, hit);
    QFETCH(bool, byEnter);
    QFETCH(QByteArray, path);

    // A jump closes the dialog, so every data row after the first finds it closed.
    if (!FormFind->isVisible()) showDialog();
    search(QByteArray(), "*.*", true);
    const int row = resultRowOf(hit.toStdString());
    QVERIFY(row >= 0);
    QAbstractItemView *view = FormFind->ListView1->currentView();
    if (byEnter) {
      FormFind->ListView1->setSelectedRow(row);
      QTest::keyClick(view, Qt::Key_Return);
    } else {
      QCoreApplication::processEvents();  // the list was shown again at the end of the search
      const QRect rect = view->visualRect(view->model()->index(row, 0));
      // A click outside the viewport would hit no row; this tells such a miss apart from a jump
      // that does not work.
      QVERIFY(view->viewport()->rect().contains(rect.center()));
      QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // The path is kept in three places, the global, the main window's Edit1 and its status panel,
    // and a jump must bring all of them to the same bytes.
    QCOMPARE(QByteArray::fromStdString(catalog::CurrentPath), path);
    QCOMPARE(QByteArray::fromStdString(Form1->Edit1.bytes), path);
    QCOMPARE(QByteArray::fromStdString(Form1->panel(1).bytes), path);
    QCOMPARE(Form1->windowTitle(), R"(Diskarta - CD1 \\ )" + QString::fromUtf8(path));
    const int selected = Form1->ListView1->selectedRow();
    QVERIFY(selected >= 0);
    // Being in the right directory is not enough: the row selected there must be the hit itself.
    QCOMPARE(QByteArray::fromStdString(Form1->ListView1->row(selected).caption), hit);
    // Closed, which cleared the results.
    QVERIFY(!FormFind->isVisible());
    QCOMPARE(FormFind->ListView1->rowCount(), 0);
    QVERIFY(FormFind->Edit4->text().isEmpty());
  }

  void jumpNeedsASelectedRow() {
    showDialog();
    search(QByteArray(), "*.*", true);
    FormFind->ListView1->setSelectedRow(-1);
    // A path the search did not set, so any move made by the handler would show.
    catalog::CurrentPath = "B\\";
    FormFind->ListView1DblClick();
    // The count of hits is emptied even though no row is selected, while the rows, the path and
    // the dialog stay as they were.
    QVERIFY(FormFind->Edit4->text().isEmpty());
    QCOMPARE(catalog::CurrentPath, std::string("B\\"));
    QVERIFY(FormFind->isVisible());
    QCOMPARE(FormFind->ListView1->rowCount(), 11);
    FormFind->CheckBox1->setChecked(false);
  }

  void closingClearsResultsAndKeepsTheInputs() {
    if (!FormFind->isVisible()) showDialog();
    // The pattern has five hits in CD1, so the 4 lines come from the limit.
    search(QByteArray(), "*txt*", false, "4");
    QCOMPARE(FormFind->memoLineCount(), 4);
    const QRect place = FormFind->geometry();
    FormFind->close();
    QVERIFY(!FormFind->isVisible());
    // Closing changes the title, which stays so while the dialog is hidden; showing it again
    // brings the usual title back, as checked below.
    QCOMPARE(FormFind->windowTitle(), QString("Zavírá se formulář ..."));
    QVERIFY(memoLines().isEmpty());
    QCOMPARE(FormFind->memoLineCount(), 0);
    QVERIFY(FormFind->Edit4->text().isEmpty());

    showDialog();
    QCOMPARE(FormFind->windowTitle(), QString("Vyhledávání"));
    QCOMPARE(FormFind->Edit1->text(), QString("*txt*"));
    QCOMPARE(FormFind->Edit3->text(), QString("4"));
    QVERIFY(!FormFind->CheckBox1->isChecked());
    QVERIFY(memoLines().isEmpty());
    QCOMPARE(FormFind->geometry(), place);
  }

  // The sizes are asked from the dialog itself, which exists by now because initTestCase has run.
  // 120 x 90 lies below the minimum in both directions and must come out as the minimum.
  void layoutFollowsTheWindowSize_data() {
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("size");
    QTest::newRow("design size") << FormFind->designedSize() << FormFind->designedSize();
    QTest::newRow("larger") << QSize(900, 640) << QSize(900, 640);
    QTest::newRow("the minimum") << FormFind->minimumSize() << FormFind->minimumSize();
    QTest::newRow("smaller than the minimum") << QSize(120, 90) << FormFind->minimumSize();
  }

  void layoutFollowsTheWindowSize() {
    QFETCH(QSize, asked);
    QFETCH(QSize, size);
    if (!FormFind->isVisible()) showDialog();
    FormFind->resize(asked);
    // The new size may be settled only after events from the window system, so the comparison is
    // tried again until it holds or its time is up.
    QTRY_COMPARE(FormFind->size(), size);
    const int w = size.width();
    const int h = size.height();
    // The result areas fill the client area; the list starts 5 pixels lower and is 4 shorter.
    QCOMPARE(FormFind->ListView1->geometry(), QRect(0, 69, w, h - 69));
    // The text area ends one pixel above the bottom edge, 64 + (h - 65) = h - 1, while the list
    // reaches it, 69 + (h - 69) = h.
    QCOMPARE(FormFind->Memo1->geometry(), QRect(0, 64, w, h - 65));
    // The pattern field ends 4 pixels before the button; the second row stays where it was.
    QCOMPARE(FormFind->Edit1->geometry(), QRect(0, 0, w - 54, 24));
    // For a width of 900 the button starts at 850 and the pattern field is 846 wide, which leaves
    // the gap of 4.
    QCOMPARE(FormFind->Button_Hledej->x(), w - 50);
    QCOMPARE(FormFind->Edit3->geometry(), m_limitField);
    // The progress field does not follow the size: it has the same place in every row of the
    // table.
    QCOMPARE(FormFind->Edit2->geometry(), QRect(98, 212, 149, 24));
  }

  // The size grip lies in the corner between a result area's scroll bars, at any size, so that
  // it covers neither bar's arrows. It once covered the lower arrow of the result list.
  void sizeGripCoversNoScrollArrow() {
    if (!FormFind->isVisible()) showDialog();
    for (const bool pictures : {true, false}) {
      FormFind->CheckBox1->setChecked(pictures);
      // The list control hands out its current view, so it is asked for only after the mode is
      // set. Both branches are brought to the common scroll area type, through which the scroll
      // bars are reached.
      auto *area = pictures ? qobject_cast<QAbstractScrollArea *>(FormFind->ListView1->currentView())
                            : static_cast<QAbstractScrollArea *>(FormFind->Memo1);
      for (const QSize size : {FormFind->designedSize(), QSize(700, 500), FormFind->minimumSize()}) {
        FormFind->resize(size);
        QTRY_COMPARE(FormFind->size(), size);
        const QString where =
            QString("%1 mode at %2 x %3").arg(pictures ? "picture" : "text").arg(size.width()).arg(size.height());
        // The grips that can be seen: the one in the visible area's corner, in the window's corner.
        QList<QRect> grips;
        // Each result area may have a grip of its own. isVisibleTo() leaves out one that lies in
        // the hidden area, and mapTo() brings the places into the dialog's coordinates, in which
        // they can be compared with the scroll bars.
        for (const QSizeGrip *grip : FormFind->findChildren<QSizeGrip *>())
          if (grip->isVisibleTo(FormFind)) grips << QRect(grip->mapTo(FormFind, QPoint(0, 0)), grip->size());
        QCOMPARE(grips.size(), 1);
        // A point 5 pixels in from both edges must lie within the grip, which ties it to the
        // window's corner and not just to some place clear of the bars.
        QVERIFY2(grips[0].contains(QPoint(size.width() - 5, size.height() - 5)), qPrintable(where));
        for (const QScrollBar *bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
          // Both bars must be in view, as a hidden one could not show whether the grip covers it.
          QVERIFY2(bar->isVisible(), qPrintable(where));
          QVERIFY2(!QRect(bar->mapTo(FormFind, QPoint(0, 0)), bar->size()).intersects(grips[0]), qPrintable(where));
        }
      }
    }
    FormFind->CheckBox1->setChecked(false);
    // Back to the designed size, which the tests of the second row's layout start from.
    FormFind->resize(FormFind->designedSize());
  }

  // The second row in the dialog's face: every text at its full width and unstretched, the
  // controls side by side without overlapping, and the highest limit whole in its field. The
  // check box's caption and "Max." were once condensed to fit the designed places.
  void secondRowShowsItsTextsWhole() {
    // Listed from left to right, because the loop below compares each control with its right-hand
    // neighbour.
    const QWidget *row[] = {FormFind->CheckBox1, FormFind->Label2, FormFind->Edit3,
                            FormFind->UpDown1,   FormFind->Label3, FormFind->Edit4};
    for (const QWidget *control : row) {
      QVERIFY2(control->font().stretch() == QFont::AnyStretch || control->font().stretch() == QFont::Unstretched,
               control->objectName().toLatin1());
      // fontInfo() tells the font really in use, which may differ from the one asked for.
      QCOMPARE(control->fontInfo().family(), FormFind->fontInfo().family());
    }
    QVERIFY(FormFind->CheckBox1->width() >= FormFind->CheckBox1->sizeHint().width());
    QVERIFY(FormFind->Label2->width() >= FormFind->Label2->sizeHint().width());
    for (std::size_t i = 0; i + 1 < std::size(row); ++i)
      QVERIFY2(row[i]->geometry().right() < row[i + 1]->x(), row[i + 1]->objectName().toLatin1());
    // right() is the last pixel inside the field, so right() + 1 means that the spinner touches
    // it: a field at 100 with a width of 40 ends at 139 and the spinner starts at 140.
    QCOMPARE(FormFind->UpDown1->x(), FormFind->Edit3->geometry().right() + 1);
    // The highest limit is measured as a step writes it, with its group separator, and must fit
    // with 8 pixels to spare.
    const QString highest = ui::formatGrouped(30000, QLocale());
    QVERIFY(FormFind->Edit3->width() >= FormFind->Edit3->fontMetrics().horizontalAdvance(highest) + 8);
    // The designed places where the texts allow: the spinner's row top, the limit field's height.
    QCOMPARE(FormFind->Edit3->y(), 34);
    QCOMPARE(FormFind->Edit3->height(), 24);
  }

  // A name is found by the text it is shown with, in whichever encoding it is stored, and every
  // name of a hit's path is shown right, in both modes.
  void mixedEncodingsAreFoundAndShown_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("lines");
    const QString zdar = QString::fromUtf8("CD3 \\\\ Žďár backup\\");
    QTest::newRow("kůň in both encodings") << QString::fromUtf8("kůň")
                                           << QStringList{zdar + QString::fromUtf8("Přihlášky\\Žluťoučký kůň.txt"),
                                                          zdar + QString::fromUtf8("Žlutý kůň.txt")};
    QTest::newRow("a whole Windows-1250 name")
        << QString::fromUtf8("Přihláška") << QStringList{QString::fromUtf8("CD3 \\\\ Přihláška.doc")};
    // Finds Přihlášky and Přihláška alike: the small p matches the capital one, and the parts need
    // only follow each other in this order.
    QTest::newRow("a star between Czech parts")
        << QString::fromUtf8("*přihl*ášk")
        << QStringList{zdar + QString::fromUtf8("[Přihlášky]"), QString::fromUtf8("CD3 \\\\ Přihláška.doc")};
    // The name [Přihlášky] is not among the hits, since it goes on with ky and not with ka.
    QTest::newRow("P*ka, as before") << "P*ka" << QStringList{QString::fromUtf8("CD3 \\\\ Přihláška.doc")};
    // L and U would match their small letters, but Ť does not match ť, so Žluťoučký is not found.
    QTest::newRow("only a to z change case") << QString::fromUtf8("ŽLUŤ") << QStringList{};
    QTest::newRow("a directory in UTF-8")
        << QString::fromUtf8("ďár") << QStringList{QString::fromUtf8("CD3 \\\\ [Žďár backup]")};
  }

  void mixedEncodingsAreFoundAndShown() {
    QFETCH(QString, pattern);
    QFETCH(QStringList, lines);
    // The search runs over the loaded records, so CD3 must be opened first; the last line of the
    // test brings CD1 back.
    openCatalog("CD3");
    search(QByteArray(), pattern, false);
    QCOMPARE(memoLines(), lines);
    QCOMPARE(FormFind->Edit4->text(), QString::number(lines.size()));

    // The picture mode's "Adresář" and "Soubor" cells, as the list shows them.
    search(QByteArray(), pattern, true);
    QAbstractItemView *view = FormFind->ListView1->currentView();
    QStringList shown;
    // Reads what the view displays and puts it together as a text-mode line, so that one list of
    // expected lines serves both modes.
    for (int row = 0; row < view->model()->rowCount(); ++row)
      shown << "CD3 \\\\ " + view->model()->index(row, 1).data().toString() +
                   view->model()->index(row, 2).data().toString();
    // Both lists are sorted, so this compares which names are shown and leaves their order out of
    // account.
    shown.sort();
    QStringList sortedLines = lines;
    sortedLines.sort();
    QCOMPARE(shown, sortedLines);
    FormFind->CheckBox1->setChecked(false);
    openCatalog("CD1");
  }

  // After a jump the title, the status panel and the hidden path show every name right, the
  // path bytes stay as stored, and the hit's row is in view, also far down a long listing.
  void jumpOverAMixedPath_data() {
    QTest::addColumn<QByteArray>("hit");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("shownPath");
    // The expected path joins a UTF-8 name and a Windows-1250 name in one string of bytes, so no
    // single decoding of the whole gives the shown text; each name has to be decoded by itself.
    QTest::newRow("a Windows-1250 name below a UTF-8 directory")
        << QByteArray("\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2.txt") << QByteArray(kZdarUtf8) + "\\" + kPrihlaskyCp1250 + "\\"
        << QString::fromUtf8("Žďár backup\\Přihlášky\\");
    QTest::newRow("the last of 103 rows") << QByteArray("\xC5\xBDlut\xC3\xBD k\xC5\xAF\xC5\x88.txt")
                                          << QByteArray(kZdarUtf8) + "\\" << QString::fromUtf8("Žďár backup\\");
  }

  void jumpOverAMixedPath() {
    QFETCH(QByteArray, hit);
    QFETCH(QByteArray, path);
    QFETCH(QString, shownPath);
    // In a window 439 pixels high a listing of over a hundred rows cannot fit, so the last one
    // comes into view only by scrolling.
    Form1->resize(612, 439);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    openCatalog("CD3");
    showDialog();
    search(QByteArray(), QString::fromUtf8("kůň"), true);
    const int row = resultRowOf(hit.toStdString());
    QVERIFY(row >= 0);
    FormFind->ListView1->setSelectedRow(row);
    FormFind->ListView1DblClick();

    // The path is compared in bytes and the title and panel below in text: the stored form must
    // stay as it is while the shown one is decoded.
    QCOMPARE(QByteArray::fromStdString(catalog::CurrentPath), path);
    QCOMPARE(Form1->windowTitle(), QString::fromUtf8("Diskarta - CD3 \\\\ ") + shownPath);
    QCOMPARE(Form1->panel(1).label->text(), shownPath);
    const int selected = Form1->ListView1->selectedRow();
    QVERIFY(selected >= 0);
    QCOMPARE(QByteArray::fromStdString(Form1->ListView1->row(selected).caption), hit);
    QAbstractItemView *browse = Form1->ListView1->currentView();
    // Lets pending layout and scrolling finish, since the row's rectangle is right only after
    // that.
    QCoreApplication::processEvents();
    const QRect rect = browse->visualRect(browse->model()->index(selected, 0));
    // The whole rectangle must lie in the viewport, so a row cut off at the edge fails too.
    QVERIFY2(browse->viewport()->rect().contains(rect), "the hit's row is out of sight");
    Form1->hide();
    openCatalog("CD1");
  }
};

// Creates the QApplication that the windows need before any test slot runs.
QTEST_MAIN(SearchDialogTest)
#include "search_dialog_test.moc"
