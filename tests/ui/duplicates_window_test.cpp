// The duplicates window: the toolbar button and Ctrl+D open it, "Najdi" becomes "Zastav" while it
// runs, the groups and the table of catalogs show what the core found, a double click shows the
// copy in the main window, an unreadable catalog is named, and the report is saved as CSV.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <sys/stat.h>
#include <unistd.h>

#include "catalog/checksum_file.h"
#include "catalog/records.h"
#include "tests/support/catalog_lines.h"
#include "tests/ui/window_test_scope.h"
#include "ui/main_window/main_window.h"
#include "ui/duplicates/duplicates_window.h"
#include "ui/controls/list_control.h"

namespace {

using testsupport::concat;
using testsupport::dirEntry;
using testsupport::fileEntry;
using testsupport::writeCatalog;

// Writes two catalogs that share a film and a photo. The film's name differs in case between them,
// and beta keeps both copies in a folder, so a match must ignore case and place. "jen-alfa.txt"
// has no copy and is what makes alfa a disc that cannot be spared.
void writeShelf() {
  writeCatalog("alfa.cd", concat({{"Alfa", "Majitel"},
                                  fileEntry("film.avi", "2000000", "1.1.2000"),
                                  fileEntry("foto.jpg", "1048576", "1.1.2000"),
                                  fileEntry("jen-alfa.txt", "3000000", "1.1.2000"),
                                  {""}}));
  writeCatalog("beta.cd", concat({{"Beta", "Majitel"},
                                  dirEntry("Záloha"),
                                  fileEntry("FILM.AVI", "2000000", "1.1.2000"),
                                  fileEntry("foto.jpg", "1048576", "1.1.2000"),
                                  {""},
                                  {""}}));
}

// Finds a group by the exact text of its first column, whatever its place in the tree, and gives
// nullptr when there is none. The copies are children of the group and are not searched.
QTreeWidgetItem *groupNamed(const QString &name) {
  for (int i = 0; i < FormDupes->TreeGroups->topLevelItemCount(); ++i)
    if (FormDupes->TreeGroups->topLevelItem(i)->text(0) == name) return FormDupes->TreeGroups->topLevelItem(i);
  return nullptr;
}

// Expects the window to be open already. The first check needs the run to be still marked as going
// when the click returns; waitForRun then holds the test until the button has its old text back. A
// failed check ends this helper and marks the test as failed, but the calling test goes on.
void runAndWait() {
  QTest::mouseClick(FormDupes->ButtonFind, Qt::LeftButton);
  QCOMPARE(FormDupes->ButtonFind->text(), QString::fromUtf8("Zastav"));
  FormDupes->waitForRun();
  QCOMPARE(FormDupes->ButtonFind->text(), QString::fromUtf8("Najdi"));
}

}  // namespace

class DuplicatesWindowTest : public QObject {
  Q_OBJECT

 private:
  // Made anew by init and deleted by cleanup, so no test sees the messages another one collected
  // in `errors`.
  WindowTestScope *m_scope = nullptr;

 private slots:
  void init() {
    m_scope = new WindowTestScope;
    QVERIFY(m_scope->valid());
    // The catalogs are written before the windows are made, so the shelf lists them without a
    // further call of NactiSoubory, which the test that adds gama.cd later has to make.
    writeShelf();
    ui::createWindows();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
  }

  // QtTest calls this after a failed test too, so the fifo goes even when its test stopped
  // halfway. In the other tests there is no such file and the unlink does nothing.
  void cleanup() {
    ::unlink("gama.cd");
    delete m_scope;
  }

  void theButtonAndTheKeyOpenIt() {
    QCOMPARE(Form1->ToolButton_Dupes->toolTip(), QString::fromUtf8("Duplicity (Ctrl+D)"));
    QVERIFY(!Form1->ToolButton_Dupes->icon().isNull());
    // Beside "Vyhledávání", and the buttons after it where they were.
    const int spacing = Form1->ToolBar1->layout()->spacing();
    QCOMPARE(Form1->ToolButton_Dupes->x(), Form1->ToolButton_Find->geometry().right() + 1 + spacing);
    QCOMPARE(Form1->ToolButton_Grid2->x(), Form1->ToolButton_Find->geometry().right() + 1 + spacing + 73 + spacing);
    QVERIFY(!FormDupes->isVisible());
    QTest::keyClick(Form1, Qt::Key_D, Qt::ControlModifier);
    QTRY_VERIFY(FormDupes->isVisible());
    QCOMPARE(FormDupes->windowTitle(), QString::fromUtf8("Duplicity"));
    QCOMPARE(FormDupes->ListCatalogs->count(), 2);
    QVERIFY(FormDupes->CheckBetween->isChecked());
    QCOMPARE(FormDupes->CheckArchives->text(), QString::fromUtf8("Obsah archivů"));
    QVERIFY(!FormDupes->CheckArchives->isChecked());
    QCOMPARE(FormDupes->EditMinSize->text(), QStringLiteral("1M"));
  }

  void groupsTheCopiesAndTellsWhichDiscIsSafeToLose() {
    Form1->ToolButton_Dupes->click();
    runAndWait();
    QCOMPARE(FormDupes->TreeGroups->topLevelItemCount(), 2);
    // The film frees more than the photo: it comes first.
    QCOMPARE(FormDupes->TreeGroups->topLevelItem(0)->text(0), QStringLiteral("film.avi"));
    QTreeWidgetItem *foto = groupNamed("foto.jpg");
    QVERIFY(foto != nullptr);
    QCOMPARE(foto->childCount(), 2);
    QCOMPARE(foto->child(1)->text(1), QStringLiteral("beta"));
    QCOMPARE(foto->child(1)->text(2), QString::fromUtf8("Záloha\\"));
    // Beta's every file is on alfa too: it heads the table.
    QCOMPARE(FormDupes->TableCatalogs->rowCount(), 2);
    QCOMPARE(FormDupes->TableCatalogs->item(0, 0)->text(), QStringLiteral("beta"));
    // This column counts the files found on no other catalog: none for beta, and one for alfa,
    // "jen-alfa.txt".
    QCOMPARE(FormDupes->TableCatalogs->item(0, 3)->text(), QStringLiteral("0"));
    QCOMPARE(FormDupes->TableCatalogs->item(1, 3)->text(), QStringLiteral("1"));
    // Two groups of two copies make the four, and "jen-alfa.txt" is the one file without a copy.
    QVERIFY(FormDupes->LabelStatus->text().startsWith(QString::fromUtf8("Skupin: 2, kopií: 4, souborů jen jednou: 1")));
    QVERIFY(FormDupes->LabelStatus->text().contains(QString::fromUtf8("4 GiB")));
    QVERIFY(FormDupes->ButtonSave->isEnabled());
  }

  void eachCopyTellsWhereItsDiscIsKept() {
    Form1->ToolButton_Dupes->click();
    runAndWait();
    // No card tells a location: the column is not shown.
    QVERIFY(FormDupes->TreeGroups->isColumnHidden(TFormDupes::kLocationColumn));
    testsupport::writeFile("beta.cd.card", "diskarta-card=1\nlocation=Skříň 2\n");
    runAndWait();
    QVERIFY(!FormDupes->TreeGroups->isColumnHidden(TFormDupes::kLocationColumn));
    QTreeWidgetItem *foto = groupNamed("foto.jpg");
    QVERIFY(foto != nullptr);
    QCOMPARE(foto->child(0)->text(TFormDupes::kLocationColumn), QString());
    QCOMPARE(foto->child(1)->text(TFormDupes::kLocationColumn), QString::fromUtf8("Skříň 2"));
    QCOMPARE(FormDupes->TreeGroups->headerItem()->text(TFormDupes::kLocationColumn), QString::fromUtf8("Umístění"));
    ::unlink("beta.cd.card");
  }

  void aDoubleClickShowsTheCopyInItsCatalog() {
    Form1->ToolButton_Dupes->click();
    runAndWait();
    QTreeWidgetItem *copy = groupNamed("foto.jpg")->child(1);
    // Emitting the signal runs the window's handler directly, with no need to scroll to the row or
    // work out where it lies.
    emit FormDupes->TreeGroups->itemDoubleClicked(copy, 0);
    QCOMPARE(Form1->openCatalogName(), std::string("beta"));
    QCOMPARE(catalog::CurrentPath, std::string("Záloha\\"));
    const int selected = Form1->ListView1->selectedRow();
    QVERIFY(selected >= 0);
    QCOMPARE(Form1->ListView1->row(selected).caption, std::string("foto.jpg"));
    QVERIFY(FormDupes->isVisible());
    QVERIFY(m_scope->errors.isEmpty());
  }

  void anUnreadableCatalogIsNamedAndTheRestGrouped() {
    // Listed on the shelf, then a fifo under its name: a fifo is never read as text.
    writeCatalog("gama.cd", {"Gama", "Majitel", ""});
    // The shelf must list gama while it is still an ordinary file; the swap comes afterwards, so
    // the run meets a listed name it cannot read.
    Form1->NactiSoubory();
    ::unlink("gama.cd");
    // mkfifo fails if the name exists, hence the unlink before it. A plain open for reading would
    // wait for a writer that never comes, so a run that tried it would hang.
    QVERIFY(::mkfifo("gama.cd", 0644) == 0);
    Form1->ToolButton_Dupes->click();
    runAndWait();
    QCOMPARE(FormDupes->TreeGroups->topLevelItemCount(), 2);
    QVERIFY(FormDupes->LabelStatus->text().contains(QString::fromUtf8("Nečitelných katalogů: 1")));
    QVERIFY(FormDupes->LabelStatus->toolTip().contains(QStringLiteral("gama")));
  }

  // By content: the films share name and size but not their bytes; gama has no checksums.
  void theContentKeyGroupsTheSameBytesAndNamesWhatItCouldNotCompare() {
    const auto sum = [](const char *path, std::uint64_t size, std::uint8_t content) {
      catalog::FileChecksum f;
      f.path = path;
      f.size = size;
      f.digest.fill(content);
      return f;
    };
    catalog::writeChecksumFile("alfa.cd.sha256", {sum("film.avi", 2000000, 1), sum("foto.jpg", 1048576, 2),
                                                  sum("jen-alfa.txt", 3000000, 3)});
    catalog::writeChecksumFile("beta.cd.sha256", {sum("Záloha/FILM.AVI", 2000000, 9), sum("Záloha/foto.jpg", 1048576, 2)});
    writeCatalog("gama.cd", concat({{"Gama", "Majitel"}, fileEntry("foto.jpg", "1048576", "1.1.2000"), {""}}));
    Form1->NactiSoubory();
    Form1->ToolButton_Dupes->click();
    const int content = FormDupes->ComboKey->findText(QString::fromUtf8("obsah (SHA-256)"));
    QVERIFY(content >= 0);
    FormDupes->ComboKey->setCurrentIndex(content);
    runAndWait();
    QCOMPARE(FormDupes->TreeGroups->topLevelItemCount(), 1);
    QCOMPARE(FormDupes->TreeGroups->topLevelItem(0)->text(0), QStringLiteral("foto.jpg"));
    // What only each disc holds, by content; gama is not in the table.
    QCOMPARE(FormDupes->TableCatalogs->rowCount(), 2);
    QCOMPARE(FormDupes->TableCatalogs->item(0, 0)->text(), QStringLiteral("beta"));
    QCOMPARE(FormDupes->TableCatalogs->item(0, 3)->text(), QStringLiteral("1"));
    QCOMPARE(FormDupes->TableCatalogs->item(1, 0)->text(), QStringLiteral("alfa"));
    QCOMPARE(FormDupes->TableCatalogs->item(1, 3)->text(), QStringLiteral("2"));
    QVERIFY(FormDupes->LabelStatus->text().contains(QString::fromUtf8("Neporovnáno (nemají čitelné kontrolní součty): „gama“.")));
    QVERIFY(FormDupes->LabelStatus->toolTip().contains(QString::fromUtf8("gama: nemá kontrolní součty")));
    QVERIFY(!FormDupes->LabelStatus->text().contains(QString::fromUtf8("4 GiB")));
    ::unlink("alfa.cd.sha256");
    ::unlink("beta.cd.sha256");
  }

  // Alfa's pack.zip holds a third foto.jpg: a copy only with "Obsah archivů", under its archive.
  void theArchivesBoxComparesMembersAsFiles() {
    writeCatalog("alfa.cd", concat({{"Alfa", "Majitel"},
                                    fileEntry("film.avi", "2000000", "1.1.2000"),
                                    fileEntry("foto.jpg", "1048576", "1.1.2000"),
                                    fileEntry("jen-alfa.txt", "3000000", "1.1.2000"),
                                    fileEntry("pack.zip", "5000", "1.1.2000"),
                                    {""}}));
    testsupport::writeFile("alfa.cd.archives", "diskarta-archives 1\r\n"
                                               "a\tpack.zip\t5000\t\tlisted\r\n"
                                               "m\tdocs/foto.jpg\t1048576\t\tf\r\n");
    Form1->ToolButton_Dupes->click();
    runAndWait();
    QCOMPARE(groupNamed("foto.jpg")->childCount(), 2);
    FormDupes->CheckArchives->setChecked(true);
    runAndWait();
    QCOMPARE(FormDupes->TreeGroups->topLevelItemCount(), 2);
    QTreeWidgetItem *foto = groupNamed("foto.jpg");
    QCOMPARE(foto->childCount(), 3);
    QCOMPARE(foto->child(0)->text(1), QStringLiteral("alfa"));
    QCOMPARE(foto->child(0)->text(2), QString());
    QCOMPARE(foto->child(1)->text(1), QStringLiteral("alfa"));
    QCOMPARE(foto->child(1)->text(2), QStringLiteral("pack.zip!\\docs\\"));
    // The member's copy opens its archive at the member.
    emit FormDupes->TreeGroups->itemDoubleClicked(foto->child(1), 0);
    QCOMPARE(Form1->openCatalogName(), std::string("alfa"));
    QCOMPARE(catalog::CurrentPath, std::string("pack.zip!\\docs\\"));
    const int selected = Form1->ListView1->selectedRow();
    QVERIFY(selected >= 0);
    QCOMPARE(Form1->ListView1->row(selected).caption, std::string("foto.jpg"));
    QVERIFY(m_scope->errors.isEmpty());
    ::unlink("alfa.cd.archives");
  }

  void onlyTheTickedCatalogsAndABadSizeIsAnError() {
    Form1->ToolButton_Dupes->click();
    FormDupes->RadioTicked->setChecked(true);
    // With one catalog ticked there is nothing to compare it with: no groups, but still its own
    // row in the table.
    FormDupes->ListCatalogs->item(0)->setCheckState(Qt::Checked);
    runAndWait();
    QCOMPARE(FormDupes->TreeGroups->topLevelItemCount(), 0);
    QCOMPARE(FormDupes->TableCatalogs->rowCount(), 1);
    FormDupes->EditMinSize->setText(QStringLiteral("12q"));
    // A plain click and not runAndWait, because the bad size must stop the run before it starts.
    // The list compared below also proves that the message came exactly once and that the earlier
    // run gave none.
    QTest::mouseClick(FormDupes->ButtonFind, Qt::LeftButton);
    QVERIFY(!FormDupes->running());
    QCOMPARE(m_scope->errors, QStringList{QStringLiteral("Invalid numeric input.")});
  }
};

QTEST_MAIN(DuplicatesWindowTest)
#include "duplicates_window_test.moc"
