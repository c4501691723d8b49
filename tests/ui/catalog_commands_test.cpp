// The shelf's commands on one catalog: "Aktualizovat ..." with its change report (filter, sort,
// opening an entry, saving, restoring the previous version), the question before an empty scan
// replaces a catalog, "Vlastnosti ..." and "Přejmenovat".
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QHelpEvent>

#include <functional>
#include <memory>

#include "catalog/records.h"
#include "platform/drives.h"
#include "tests/support/catalog_lines.h"
#include "tests/ui/window_test_scope.h"
#include "ui/main_window/main_window.h"
#include "ui/properties/card_section.h"
#include "ui/properties/catalog_properties.h"
#include "ui/new_catalog/new_catalog_dialog.h"
#include "ui/change_report/change_report.h"
#include "ui/app/startup.h"
#include "ui/controls/list_control.h"

namespace {

using testsupport::concat;
using testsupport::dirEntry;
using testsupport::fileEntry;
using testsupport::readFile;

// A blank line closes the folder whose entries stand before it; the last one closes the root.
const testsupport::Lines kEnd = {""};

void select(ui::ListControl *list, const std::string &caption) {
  for (int i = 0; i < list->rowCount(); ++i)
    if (list->row(i).caption == caption) return list->setSelectedRow(i);
  QFAIL(caption.c_str());
}

std::string selectedCaption(const ui::ListControl *list) {
  const int row = list->selectedRow();
  return row < 0 ? "<none>" : list->row(row).caption;
}

}  // namespace

class CatalogCommandsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<WindowTestScope> m_scope;
  // Held by the test object and not by makeDisc(), since drive D points into this folder for as
  // long as the test scans it.
  std::unique_ptr<QTemporaryDir> m_disc;

  // The catalog "Disk" as it was: DATA\old.txt and size.txt.
  void writeOldCatalog() {
    // The first two lines are the description and the owner, which the update dialog and the
    // properties show later. The blank line after old.txt closes DATA, so size.txt lies in the
    // root.
    testsupport::writeCatalog(
        "Disk.cd",
        concat(
            {{"Popis disku", "Jana"}, dirEntry("DATA"), fileEntry("old.txt"), kEnd, fileEntry("size.txt", "1"), kEnd}));
  }
  // The disc now: DATA\new.txt and size.txt of another size.
  void makeDisc(bool empty = false) {
    m_disc = std::make_unique<QTemporaryDir>();
    if (!empty) {
      QVERIFY(QDir(m_disc->path()).mkpath("DATA"));
      // Sizes count bytes: "nový" makes 5, since ý takes two in UTF-8, and "dva" makes 3, against
      // the 1 that the old catalog holds for size.txt. The report is checked for these numbers.
      testsupport::writeFile(m_disc->path().toStdString() + "/DATA/new.txt", "nový");
      testsupport::writeFile(m_disc->path().toStdString() + "/size.txt", "dva");
    }
    platform::DriveTable table;
    // The folder plays the CD drive D, the letter that update() enters. The tests call makeDisc()
    // before start(), so the drive is known when the windows are created.
    table.map('D', m_disc->path().toStdString(), platform::kDriveCdRom);
    platform::setDrives(table);
  }
  // The catalog files have to be on disk by now: the tests select from the shelf straight after
  // this, without having it read again.
  void start() {
    ui::createWindows();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
  }
  // "Aktualizovat ..." on Disk, with the drive D picked and "Proveď" pressed in the update look.
  void update(const std::function<void()> &whileScanning = {}) {
    select(Form1->ListView2, "Disk");
    // The handler is set before the trigger that opens the dialog. It keeps its own copy of
    // whileScanning, as it runs later, from the event loop.
    whenModal("FormCD", [whileScanning](QWidget *) {
      // An update keeps the catalog's name, so that field is locked; the description and the owner
      // come from the first two lines of Disk.cd.
      QVERIFY(FormCD->Edit1->isReadOnly() && !FormCD->Edit1->isEnabled());
      QCOMPARE(FormCD->Edit1->text(), QString("Disk"));
      QCOMPARE(FormCD->Edit2->text(), QString("Popis disku"));
      QCOMPARE(FormCD->Edit3->text(), QString("Jana"));
      FormCD->ComboBox1->setEditText("D");
      FormCD->Button1->click();
      // This runs once the click has returned, in time to set a handler for a question that the
      // scan asks later.
      if (whileScanning) whileScanning();
    });
    Form1->Aktualizovat1->trigger();
    // The dialog opens without holding the main window's handler; the update ends it.
    QTRY_VERIFY_WITH_TIMEOUT(!FormCD->isVisible(), 30000);
    // The dialog is back in its new-catalog look, with the texts of its last new catalog.
    QVERIFY(!FormCD->Edit1->isReadOnly() && FormCD->Edit1->isEnabled());
    QCOMPARE(FormCD->Edit1->text(), QString("Nazev CD"));
  }

 private slots:
  void init() {
    m_scope = std::make_unique<WindowTestScope>();
    QVERIFY(m_scope->valid());
  }
  void cleanup() {
    // The windows go first, while the folder behind drive D still exists.
    m_scope.reset();
    m_disc.reset();
  }

  void popupEntriesAndKeys() {
    start();
    QStringList names;
    for (QAction *action : Form1->PopupMenu2->actions()) names << action->objectName();
    QCOMPARE(names.mid(0, 6),
             QStringList({"NatinovCD1", "Aktualizovat1", "N1", "Odstranit1", "Pejmenovat1", "Vlastnosti1"}));
    QCOMPARE(Form1->Aktualizovat1->text(), QString("Aktualizovat ..."));
    QVERIFY(!Form1->Aktualizovat1->icon().isNull());
    QCOMPARE(Form1->Aktualizovat1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
    // A shortcut works through the widgets its action was added to. The popup menu is closed most
    // of the time, so the list has to hold the action itself.
    QVERIFY(Form1->ListView2->actions().contains(Form1->Aktualizovat1));
  }

  void updateShowsTheReportAndRestores() {
    writeOldCatalog();
    const std::string old = readFile("Disk.cd");
    makeDisc();
    start();
    update();
    QVERIFY(m_scope->errors.isEmpty());
    QVERIFY(FormChanges->isVisible());
    QCOMPARE(FormChanges->windowTitle(), QString("Změny v katalogu Disk"));
    QCOMPARE(readFile("Disk.cd.bak"), old);
    QCOMPARE(selectedCaption(Form1->ListView2), std::string("Disk"));

    QSortFilterProxyModel *rows = FormChanges->proxy();
    QStringList listed;
    for (int i = 0; i < rows->rowCount(); ++i)
      listed << rows->index(i, TFormChanges::kKind).data().toString() + " " +
                    rows->index(i, TFormChanges::kPath).data().toString();
    listed.sort();
    // DATA is in both versions and gets no row. size.txt counts as changed because its size went
    // from 1 to 3. The rows were sorted as text, so the report's own order does not matter here.
    QCOMPARE(listed, QStringList({"odebráno DATA\\old.txt", "přidáno DATA\\new.txt", "změněno size.txt"}));
    QVERIFY(FormChanges->LabelSummary->text().contains("Přidáno: 1"));

    FormChanges->ComboBoxKind->setCurrentIndex(FormChanges->ComboBoxKind->findText("odebráno"));
    QCOMPARE(rows->rowCount(), 1);
    QCOMPARE(rows->index(0, TFormChanges::kPath).data().toString(), QString("DATA\\old.txt"));
    FormChanges->ComboBoxKind->setCurrentIndex(0);
    QCOMPARE(rows->rowCount(), 3);
    FormChanges->ListChanges->sortByColumn(TFormChanges::kPath, Qt::DescendingOrder);
    QCOMPARE(rows->index(0, TFormChanges::kPath).data().toString(), QString("size.txt"));
    // A click on a column's header sorts by it: sizes as numbers, an empty one first.
    QHeaderView *header = FormChanges->ListChanges->horizontalHeader();
    const QPoint newSize(header->sectionViewportPosition(TFormChanges::kNewSize) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, newSize);
    QCOMPARE(header->sortIndicatorSection(), int(TFormChanges::kNewSize));
    QStringList sizes;
    for (int i = 0; i < rows->rowCount(); ++i) sizes << rows->index(i, TFormChanges::kNewSize).data().toString();
    // old.txt has no new size, so ascending order joins to " 3 5" and descending to "5 3 ";
    // trimming takes off the blank. The direction is read from the header, so the check holds
    // whichever way the first click sorts.
    QCOMPARE(sizes.join(" ").trimmed(),
             header->sortIndicatorOrder() == Qt::AscendingOrder ? QString("3 5") : QString("5 3"));

    // A double click opens the catalog at the entry.
    const QModelIndex added =
        rows->match(rows->index(0, TFormChanges::kPath), Qt::DisplayRole, "DATA\\new.txt").value(0);
    // match() returns an empty list when the path is not there, and value(0) then gives an invalid
    // index, which is caught here before it goes out with the signal.
    QVERIFY(added.isValid());
    FormChanges->ListChanges->doubleClicked(added);
    QCOMPARE(catalog::CurrentPath, std::string("DATA\\"));
    QCOMPARE(selectedCaption(Form1->ListView1), std::string("new.txt"));
    QVERIFY(Form1->windowTitle().startsWith("Diskarta - Disk"));

    FormChanges->saveReport("zprava.csv");
    const std::string csv = readFile("zprava.csv");
    QVERIFY(csv.starts_with("kind,path,old_path,old_size,new_size,old_date,old_date_text,new_date,new_date_text,old_attributes,new_attributes\r\n"));
    // The fields are kind, path, old_path, old_size and new_size: an added file leaves the two old
    // ones empty, and 5 is the size of "nový". The file has English kinds and forward slashes
    // where the window has Czech words and backslashes.
    QVERIFY(csv.find("\r\nadded,DATA/new.txt,,,5,") != std::string::npos);

    // Read before the click, because restoring swaps the two files: the catalog gets the old bytes
    // and the backup the updated ones, so the update is not lost.
    const std::string updated = readFile("Disk.cd");
    FormChanges->ButtonRestore->click();
    QCOMPARE(readFile("Disk.cd"), old);
    QCOMPARE(readFile("Disk.cd.bak"), updated);
    QVERIFY(!FormChanges->ButtonRestore->isEnabled());
    // The open catalog is the restored version now.
    QCOMPARE(selectedCaption(Form1->ListView2), std::string("Disk"));
    // old.txt is missing from the updated catalog. Finding it among the records shows that the
    // restore reloaded the open catalog in memory and did not just exchange the files.
    QCOMPARE(catalog::Records[2].Name.str(), std::string("old.txt"));
  }

  // A report restores only the version it shows as before: not one the command line put in its
  // place meanwhile, and it follows its catalog through a rename.
  void reportRestoresOnlyItsVersionAndFollowsARename() {
    writeOldCatalog();
    const std::string old = readFile("Disk.cd");
    makeDisc();
    start();
    update();
    QVERIFY(FormChanges->ButtonRestore->isEnabled());
    QVERIFY2(FormChanges->ButtonRestore->toolTip().contains("soubory"), qPrintable(FormChanges->ButtonRestore->toolTip()));

    select(Form1->ListView2, "Disk");
    whenModal("RenameDialog", [](QWidget *w) {
      static_cast<QInputDialog *>(w)->setTextValue("Přejmenovaný");
      static_cast<QInputDialog *>(w)->accept();
    });
    Form1->Pejmenovat1->trigger();
    QCOMPARE(FormChanges->windowTitle(), QString("Změny v katalogu Přejmenovaný"));
    QVERIFY(FormChanges->ButtonRestore->isEnabled());

    // Another program's version took the backup's place: the report says so and restores nothing.
    testsupport::writeFile("Přejmenovaný.cd.bak", "jiná\r\n\r\n\r\n");
    const std::string current = readFile("Přejmenovaný.cd");
    FormChanges->ButtonRestore->click();
    QCOMPARE(m_scope->errors.size(), 1);
    QVERIFY2(m_scope->errors[0].contains("už v záloze není"), qPrintable(m_scope->errors[0]));
    QCOMPARE(readFile("Přejmenovaný.cd"), current);

    // With the bytes of the reported version back in place the same button works, although the
    // file was written anew: the content decides. The error count stays at 1.
    testsupport::writeFile("Přejmenovaný.cd.bak", old);
    FormChanges->ButtonRestore->click();
    QCOMPARE(m_scope->errors.size(), 1);
    QCOMPARE(readFile("Přejmenovaný.cd"), old);
    QCOMPARE(FormChanges->ButtonRestore->text(), QString("Předchozí verze vrácena"));
  }

  // Files of 2 to 4 GiB (negative size lines) show and sort by their low 32 bits unsigned, in
  // the list and in the saved CSV.
  void reportShowsLargeSizesUnsigned() {
    testsupport::writeCatalog("Old.cd", concat({{"", ""}, fileEntry("a", "1"), fileEntry("b", "2"), fileEntry("c", "3"),
                                                 fileEntry("d", "4"), kEnd}));
    // Read unsigned, a negative size is 4294967296 more: -1 becomes 4294967295, -1073741824
    // becomes 3221225472 and -2147483648 becomes 2147483648.
    testsupport::writeCatalog("Disk.cd", concat({{"", ""}, fileEntry("a", "-1"), fileEntry("b", "-1073741824"),
                                                  fileEntry("c", "-2147483648"), fileEntry("d", "5"), kEnd}));
    start();
    FormChanges->showReport("Disk", catalog::diffCatalogFiles("Old.cd", "Disk.cd"));
    QSortFilterProxyModel *rows = FormChanges->proxy();
    FormChanges->ListChanges->sortByColumn(TFormChanges::kNewSize, Qt::AscendingOrder);
    QStringList sizes;
    for (int i = 0; i < rows->rowCount(); ++i) sizes << rows->index(i, TFormChanges::kNewSize).data().toString();
    // Sorted as text or as signed numbers, 5 would come last. In first place it shows that the
    // unsigned values are compared as numbers.
    QCOMPARE(sizes, QStringList({"5", "2147483648", "3221225472", "4294967295"}));
    FormChanges->saveReport("zprava.csv");
    QVERIFY(readFile("zprava.csv").find("\r\nchanged,b,,2,3221225472,") != std::string::npos);
  }

  void emptyScanAsksWithNoByDefault() {
    writeOldCatalog();
    const std::string old = readFile("Disk.cd");
    makeDisc(true);
    start();
    // answer(yes) makes the function that update() calls after the click on "Proveď"; that
    // function in turn sets the handler for the question. Each level copies yes, because the level
    // around it has returned by the time it runs.
    const auto answer = [](bool yes) {
      return [yes] {
        whenModal("EmptyScanQuestion", [yes](QWidget *box) {
          auto *question = static_cast<QMessageBox *>(box);
          if (yes) {
            for (QAbstractButton *b : question->buttons())
              if (b->text() == "Ano") b->click();
          } else {
            QTest::keyClick(box, Qt::Key_Return);  // the default button
            // "Ne" leaves the dialog open in its input look, to pick another drive; closed here.
            QTimer::singleShot(0, FormCD, [] {
              // The timer lets the question's handler finish first, and the wait lets the scan
              // wind down. update() waits for the dialog to disappear, so without the reject() it
              // would use up its 30 seconds and fail.
              QTRY_VERIFY(!FormCD->scanning());
              QVERIFY(FormCD->Edit2->isVisible());
              FormCD->reject();
            });
          }
        });
      };
    };
    update(answer(false));
    // "Ne" leaves the old catalog as it was, with no backup and no report, so the second update
    // starts from the same state as the first.
    QCOMPARE(readFile("Disk.cd"), old);
    QVERIFY(!QFile::exists("Disk.cd.bak"));
    QVERIFY(!FormChanges->isVisible());

    update(answer(true));
    QCOMPARE(readFile("Disk.cd.bak"), old);
    QVERIFY(FormChanges->isVisible());
    QCOMPARE(FormChanges->proxy()->rowCount(), 3);  // DATA, DATA/old.txt, size.txt removed
  }

  void propertiesTellTheFacts() {
    writeOldCatalog();
    start();
    select(Form1->ListView2, "Disk");
    QString title, facts;
    // No list has -1 rows, so this value left over would show that the handler never ran.
    int largest = -1;
    whenModal("FormProperties", [&](QWidget *w) {
      auto *properties = static_cast<TFormProperties *>(w);
      title = properties->windowTitle();
      // The handler only carries values out; they are checked after the trigger. A failed check in
      // here would return before reject() and leave the modal dialog open.
      facts = properties->LabelFacts->text();
      largest = properties->ListLargest->rowCount();
      properties->reject();
    });
    Form1->Vlastnosti1->trigger();
    QCOMPARE(title, QString("Vlastnosti katalogu Disk"));
    // The counts follow from writeOldCatalog(): the files old.txt and size.txt, the folder DATA,
    // and Jana from the second line.
    QVERIFY2(facts.contains("Souborů: 2") && facts.contains("Složek: 1") && facts.contains("Majitel: Jana"),
             qPrintable(facts));
    QCOMPARE(largest, 2);
  }

  void propertiesShowAndSaveTheDiscCard() {
    writeOldCatalog();
    testsupport::writeFile("Disk.cd.card", "diskarta-card=1\nlabel=ZALOHA\ncapacity=2048\nbarva=modrá\nlocation=Krabice 3\n");
    start();
    select(Form1->ListView2, "Disk");
    QString facts, location, problems;
    whenModal("FormProperties", [&](QWidget *w) {
      auto *properties = static_cast<TFormProperties *>(w);
      facts = properties->Card->LabelCardFacts->text();
      problems = properties->Card->LabelCardProblems->text();
      // The card's edit fields are found by object name: "EditCard_" and the key as the card file
      // spells it, hyphen included, as in lent-to.
      location = properties->findChild<QLineEdit *>("EditCard_location")->text();
      properties->findChild<QLineEdit *>("EditCard_lent-to")->setText("Petr Novák");
      QTest::mouseClick(properties->findChild<QPushButton *>("ButtonSaveCard"), Qt::LeftButton);
      properties->reject();
    });
    Form1->Vlastnosti1->trigger();
    // 2048 bytes are 2 times 1024, shown as 2,00 KiB. The thousands are set apart by a no-break
    // space, so a plain space in the expected text would not match.
    QVERIFY2(facts.contains("ZALOHA") && facts.contains(QString::fromUtf8("2\u00a0048 B (2,00 KiB)")), qPrintable(facts));
    QCOMPARE(problems, QString());
    QCOMPARE(location, QString("Krabice 3"));
    // Lines already in the file keep their place and order, barva included. Keys that it lacked
    // are added at the end, even those whose fields are empty.
    QCOMPARE(readFile("Disk.cd.card"),
             std::string("diskarta-card=1\nlabel=ZALOHA\ncapacity=2048\nbarva=modrá\nlocation=Krabice 3\n"
                         "lent-to=Petr Novák\nlent-since=\nnote=\ntags=\n"));
  }

  void shelfRowToolTipTellsWhereTheDiscIsAndWhoHasIt() {
    writeOldCatalog();
    testsupport::writeFile("Disk.cd.card", "diskarta-card=1\nlocation=Krabice 3\nlent-to=Petr\nlent-since=2027-01-02\n");
    testsupport::writeFile("Doma.cd", "doma\r\n\r\n\r\n");
    testsupport::writeFile("Doma.cd.card", "diskarta-card=1\nlocation=Police\n");
    start();
    QStringList tips;
    for (int row = 0; row < Form1->ListView2->rowCount(); ++row) tips << Form1->ListView2->rowToolTip(row);
    // A line is there only when the card has something for it: Doma is lent to nobody and gets
    // neither of the two lines about a loan.
    QCOMPARE(tips, QStringList({"Popis: Popis disku\nUmístění: Krabice 3\nPůjčeno: Petr od 2027-01-02\nDisk je půjčen.",
                                "Popis: doma\nUmístění: Police"}));
    // The pointer resting on the first row shows it.
    QAbstractItemView *view = Form1->ListView2->currentView();
    view->show();
    const QPoint at = view->visualRect(view->model()->index(0, 0)).center();
    // The event holds the point twice, within the viewport and on the screen. It goes to the
    // viewport, where an item view receives its tool tip events, and takes effect without the
    // usual delay of hovering.
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &help);
    QCOMPARE(QToolTip::text(), tips[0]);
  }

  void propertiesTellADamagedCard() {
    writeOldCatalog();
    testsupport::writeFile("Disk.cd.card", "diskarta-card=1\nbez rovnítka\n");
    start();
    select(Form1->ListView2, "Disk");
    QString problems, facts;
    whenModal("FormProperties", [&](QWidget *w) {
      auto *properties = static_cast<TFormProperties *>(w);
      problems = properties->Card->LabelCardProblems->text();
      facts = properties->LabelFacts->text();
      properties->reject();
    });
    Form1->Vlastnosti1->trigger();
    QVERIFY2(problems.contains("řádek 2: chybí „=“"), qPrintable(problems));
    QVERIFY2(facts.contains("Souborů: 2"), qPrintable(facts));  // the catalog's facts as ever
  }

  void renameNeverReplacesAndTheTitleFollows() {
    writeOldCatalog();
    testsupport::writeFile("Jiný.cd", "jiný\r\n\r\n\r\n");
    const std::string old = readFile("Disk.cd");
    start();
    select(Form1->ListView2, "Disk");
    Form1->ListView2DblClick();  // opened, so that the title names it
    // A refused name brings the prompt back with the name as typed; the user then gives up.
    const auto renameTo = [](const QString &name, bool refused = false) {
      // For a name that will be refused, the handler of the second prompt is set before accept(),
      // because accepting is what brings that prompt up. Rejecting the second prompt ends the
      // command.
      whenModal("RenameDialog", [name, refused](QWidget *w) {
        auto *prompt = static_cast<QInputDialog *>(w);
        QCOMPARE(prompt->textValue(), QString("Disk"));
        prompt->setTextValue(name);
        if (refused)
          whenModal("RenameDialog", [name](QWidget *again) {
            QCOMPARE(static_cast<QInputDialog *>(again)->textValue(), name);
            static_cast<QInputDialog *>(again)->reject();
          });
        prompt->accept();
      });
      Form1->Pejmenovat1->trigger();
    };
    // The error list grows through the whole test: 1 entry after the name already taken, 2 after
    // the one with a slash, and still 2 after the rename that succeeds.
    renameTo("Jiný", true);
    QCOMPARE(m_scope->errors.size(), 1);
    QVERIFY(m_scope->errors[0].contains("už existuje"));
    QCOMPARE(readFile("Disk.cd"), old);
    QCOMPARE(readFile("Jiný.cd"), std::string("jiný\r\n\r\n\r\n"));

    select(Form1->ListView2, "Disk");
    renameTo("a/b", true);
    QCOMPARE(m_scope->errors.size(), 2);
    QCOMPARE(readFile("Disk.cd"), old);

    select(Form1->ListView2, "Disk");
    renameTo("Nový");
    QCOMPARE(m_scope->errors.size(), 2);
    QVERIFY(!QFile::exists("Disk.cd"));
    QCOMPARE(readFile("Nový.cd"), old);
    QCOMPARE(selectedCaption(Form1->ListView2), std::string("Nový"));
    // The renamed catalog's row is the current one too: the arrow keys move on from it.
    QCOMPARE(Form1->ListView2->currentView()->currentIndex().row(), Form1->ListView2->selectedRow());
    // Disk was opened before the rename, so the title and the open catalog's name have to change
    // with the file, without the catalog being opened again.
    QVERIFY(Form1->windowTitle().startsWith("Diskarta - Nový"));
    QCOMPARE(Form1->openCatalogName(), std::string("Nový"));
  }
};

QTEST_MAIN(CatalogCommandsTest)
#include "catalog_commands_test.moc"
