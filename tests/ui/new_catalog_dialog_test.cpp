// The new-catalog dialog against a drive letter mapped onto a small tree made at run time, and
// onto a large one for the progress line and the cancel.
#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "catalog/archive_contents.h"
#include "catalog/catalog_name.h"
#include "catalog/checksum_file.h"
#include "catalog/shelf.h"
#include "platform/drives.h"
#include "tests/support/catalog_lines.h"
#include "tests/ui/window_test_scope.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/import_details_dialog.h"
#include "ui/new_catalog/new_catalog_dialog.h"
#include "ui/controls/error_box.h"
#include "ui/controls/folder_chooser.h"
#include "ui/controls/list_control.h"

namespace {

using testsupport::Lines;

bool contains(const Lines &lines, const std::string &line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void writeFile(const QString &path, const QByteArray &content = "x") {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(content);
}

QByteArray readFile(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every file and directory below `dir`, hidden ones included, with its content for files: what
// a wrongly placed write or a temporary file left behind would change.
QMap<QString, QByteArray> snapshot(const QString &dir) {
  QMap<QString, QByteArray> files;
  QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files[QDir(dir).relativeFilePath(path)] = it.fileInfo().isFile() ? readFile(path) : QByteArray("<dir>");
  }
  return files;
}

// Names of the dialog's controls that are shown, in a fixed order.
QStringList shownControls(TFormCD *dialog) {
  QStringList shown;
  for (QWidget *w : std::initializer_list<QWidget *>{dialog->Label1, dialog->Edit1, dialog->Label2, dialog->Edit2,
                                                     dialog->Label3, dialog->Edit3, dialog->Label4, dialog->ComboBox1,
                                                     dialog->Button1, dialog->Label5, dialog->Label6, dialog->Button2})
    if (w->isVisibleTo(dialog)) shown << w->objectName();
  return shown;
}

const QStringList kInputLook = {"Label1", "Edit1",  "Label2",    "Edit2",  "Label3",
                                "Edit3",  "Label4", "ComboBox1", "Button1"};
const QStringList kScanningLook = {"Label5", "Label6", "Button2"};

// Records paints of the wait text, and whether the working directory held anything then.
class PaintProbe : public QObject {
 public:
  explicit PaintProbe(QString watchedDir) : m_watchedDir(std::move(watchedDir)) {}
  std::vector<bool> dirEmptyAtPaint;

 protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint) dirEmptyAtPaint.push_back(snapshot(m_watchedDir).isEmpty());
    return false;
  }

 private:
  QString m_watchedDir;
};

class PaintCounter : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject *, QEvent *event) override {
    count += event->type() == QEvent::Paint;
    return false;
  }
};

// A disc of 150000 entries: its scan takes several ticks of the progress line.
void makeLargeDisc(const QString &root) {
  constexpr int kDirs = 300;
  constexpr int kFilesEach = 500;
  for (int d = 0; d < kDirs; ++d) {
    const QString dir = QString("%1/složka %2/podsložka").arg(root).arg(d);
    QVERIFY(QDir().mkpath(dir));
    const std::string base = QFile::encodeName(dir).toStdString() + "/soubor ";
    for (int f = 0; f < kFilesEach; ++f) std::ofstream(base + std::to_string(f) + ".jpg");
  }
}

// The user opens the drive list and clicks its last item.
void pickLastItem(QComboBox *field) {
  field->showPopup();
  QAbstractItemView *list = field->view();
  QVERIFY(QTest::qWaitForWindowExposed(list->window()));
  const QRect item = list->visualRect(list->model()->index(field->count() - 1, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
  QTRY_VERIFY(!list->isVisible());
}

}  // namespace

class NewCatalogDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();
  void anEmptyDriveIsToldInTheUpdateLook();
  void theImportAsksInTheSameWords();

  void driveListHoldsExistingDrivesOnce();
  void pickedDriveShowsItsLetter();
  void refusesSilently_data();
  void refusesSilently();
  void typedNames_data();
  void typedNames();
  void pastedTextsArriveWhole();
  void readsDiscAndKeepsTexts_data();
  void readsDiscAndKeepsTexts();
  void paintsWaitTextBeforeScanning();
  void failureReturnsToInputLook();
  void usesFirstCharacterOfDriveField_data();
  void usesFirstCharacterOfDriveField();
  void progressLineMovesAndCancelKeepsTheOldCatalog_data();
  void progressLineMovesAndCancelKeepsTheOldCatalog();
  void otherFolderIsReadAsTheRoot_data();
  void otherFolderIsReadAsTheRoot();
  void newCatalogIsSelectedOnTheShelf();
  void checksumsBoxWritesTheSideFile();
  void archivesBoxListsTheArchives();
  void updateKeepsTheChecksums();

 private:
  void mapDrives();
  void runScan();
  QString work() const { return m_root.filePath("work"); }
  QStringList catalogFiles() const;

  QTemporaryDir m_root;     // holds the working directory "work" and a folder "elsewhere"
  QTemporaryDir m_fixture;  // the disc: readme.txt, DATA/FOTO/leto.jpg, an empty directory
  QTemporaryDir m_large;    // the large disc, made by the first test that needs it
  QStringList m_errorBoxes;
  std::unique_ptr<TFormCD> m_dialog;
};

void NewCatalogDialogTest::initTestCase() {
  QVERIFY(m_root.isValid() && m_fixture.isValid() && m_large.isValid());
  QVERIFY(QDir(m_root.path()).mkpath("work") && QDir(m_root.path()).mkpath("elsewhere"));
  QDir disc(m_fixture.path());
  QVERIFY(disc.mkpath("DATA/FOTO") && disc.mkpath("prázdný"));
  writeFile(disc.filePath("readme.txt"));
  writeFile(disc.filePath("DATA/FOTO/leto.jpg"));
}

void NewCatalogDialogTest::mapDrives() {
  platform::DriveTable table;
  table.map('D', m_fixture.path().toStdString(), platform::kDriveCdRom);
  platform::setDrives(table);
}

void NewCatalogDialogTest::init() {
  QVERIFY(QDir::setCurrent(work()));
  for (const QString &name : QDir(work()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
    QFileInfo info(work() + "/" + name);
    if (info.isDir() && !info.isSymLink())
      QVERIFY(QDir(info.filePath()).removeRecursively());
    else
      QVERIFY(QFile::remove(info.filePath()));
  }
  m_errorBoxes.clear();
  ui::setMessageBoxHook([this](ui::BoxKind, const QString &text) { m_errorBoxes << text; });
  mapDrives();
  m_dialog = std::make_unique<TFormCD>();
}

void NewCatalogDialogTest::cleanup() { m_dialog.reset(); }

// The import's details dialog names the catalog's name, description and owner as this dialog
// does, in bold as here; it once said "Jméno CD" and "Vlastník" in plain text.
void NewCatalogDialogTest::theImportAsksInTheSameWords() {
  TImportDetails details(nullptr, "ncdu");
  QStringList asked, here;
  for (const QLabel *label : details.findChildren<QLabel *>()) {
    asked << label->text();
    QVERIFY2(label->font().bold(), qPrintable(label->text()));
  }
  for (const QLabel *label : {m_dialog->Label1, m_dialog->Label2, m_dialog->Label3}) {
    here << label->text();
    QVERIFY(label->font().bold());
  }
  QCOMPARE(asked, here);
}

// "Proveď" with no drive or folder: in the new-catalog look nothing happens, as designed; in the
// update look, whose catalog is named already, the user is told what is missing.
void NewCatalogDialogTest::anEmptyDriveIsToldInTheUpdateLook() {
  m_dialog->Edit1->setText("Disk");
  m_dialog->ComboBox1->setEditText(QString());
  m_dialog->Button1->click();
  QVERIFY(m_errorBoxes.isEmpty());
  m_dialog->setUpdateLook("Disk", "Popis", "Jana");
  m_dialog->ComboBox1->setEditText(QString());
  m_dialog->Button1->click();
  QVERIFY(!m_dialog->scanning());
  QCOMPARE(m_errorBoxes, QStringList{QString::fromUtf8("Zvolte jednotku nebo složku, ze které se katalog načte znovu.")});
  QVERIFY(catalogFiles().isEmpty());
  m_dialog->setNewLook();
}

QStringList NewCatalogDialogTest::catalogFiles() const { return QDir(work()).entryList({"*.cd"}, QDir::Files); }

// "Proveď", and the event loop until the scan has ended, as the modal dialog runs it.
void NewCatalogDialogTest::runScan() {
  m_dialog->Button1->click();
  QTRY_VERIFY_WITH_TIMEOUT(!m_dialog->scanning(), 30000);
}

void NewCatalogDialogTest::driveListHoldsExistingDrivesOnce() {
  platform::DriveTable table;
  table.map('F', "/media/jana/DOVOLENÁ", platform::kDriveRemovable);
  table.map('C', "/", platform::kDriveFixed);
  table.map('Q', "/mnt/q", platform::kDriveNoRoot);
  table.map('R', "/mnt/r", platform::kDriveUnknown);
  table.map('Z', "/net/share", platform::kDriveRemote);
  platform::setDrives(table);
  TFormCD dialog;

  QStringList items;
  QStringList tooltips;
  for (int i = 0; i < dialog.ComboBox1->count(); ++i) {
    items << dialog.ComboBox1->itemText(i);
    tooltips << dialog.ComboBox1->itemData(i, Qt::ToolTipRole).toString();
  }
  const QStringList expected = {"C  /", "F  /media/jana/DOVOLENÁ", "Z  /net/share", "Jiná složka ..."};
  QCOMPARE(items, expected);
  // The narrow field cuts the mount points: the tooltips show them whole.
  QCOMPARE(tooltips.mid(0, 3), (QStringList{"/", "/media/jana/DOVOLENÁ", "/net/share"}));
  QVERIFY(!tooltips.last().isEmpty());
  QCOMPARE(dialog.ComboBox1->currentText(), QString());  // no drive chosen at first
  QCOMPARE(dialog.ComboBox1->toolTip(), QString());

  // The field's tooltip names the mount point of the letter it holds, picked or typed.
  const struct {
    QString text;
    QString tooltip;
  } fieldCases[] = {
      {"F  /media/jana/DOVOLENÁ", "/media/jana/DOVOLENÁ"},
      {"z", "/net/share"},
      {"B", ""},  // a letter of no drive
      {"", ""},
      {"/home/jana/Fotky", "/home/jana/Fotky"},
  };
  for (const auto &c : fieldCases) {
    dialog.ComboBox1->setEditText(c.text);
    QCOMPARE(dialog.ComboBox1->toolTip(), c.tooltip);
  }

  // Drives that appear later are not offered: the list is made once.
  mapDrives();
  dialog.show();
  QCOMPARE(dialog.ComboBox1->count(), expected.size());
}

void NewCatalogDialogTest::pickedDriveShowsItsLetter() {
  platform::DriveTable table;
  table.map('E', "/media/jana/Velmi dlouhý název svazku s fotkami", platform::kDriveRemovable);
  table.map('F', "/media/jana/Druhý dlouhý název svazku s hudbou", platform::kDriveRemovable);
  platform::setDrives(table);
  TFormCD dialog;
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QLineEdit *field = dialog.ComboBox1->lineEdit();

  // Picked from the list, and stepped to with the arrow key: the field shows the letter.
  dialog.ComboBox1->setCurrentIndex(0);
  QVERIFY(field->text().startsWith("E  "));
  QCOMPARE(field->cursorPosition(), 0);
  dialog.ComboBox1->setFocus();
  QTest::keyClick(dialog.ComboBox1, Qt::Key_Down);
  QVERIFY(field->text().startsWith("F  "));
  QCOMPARE(field->cursorPosition(), 0);
  // The first character is at the field's left edge, not scrolled out of sight.
  QVERIFY(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < field->width() / 4);

  // Entered by Tab (from "Proveď", as the tab order goes), the field is selected whole and
  // still shows its start.
  dialog.Button1->setFocus();
  QTest::keyClick(dialog.Button1, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), dialog.ComboBox1);
  QCOMPARE(field->selectedText(), field->text());
  QCOMPARE(field->cursorPosition(), 0);
  // Typed text is the user's: the cursor stays where the typing leaves it.
  QTest::keyClicks(field, "G:\\x");
  QCOMPARE(field->text(), QString("G:\\x"));
  QCOMPARE(field->cursorPosition(), 4);
}

void NewCatalogDialogTest::refusesSilently_data() {
  QTest::addColumn<QString>("drive");
  QTest::addColumn<QString>("name");
  QTest::newRow("empty drive field, edits filled") << ""
                                                   << "Nazev CD";
  QTest::newRow("drive picked, empty name") << "D"
                                            << "";
}

void NewCatalogDialogTest::refusesSilently() {
  QFETCH(QString, drive);
  QFETCH(QString, name);
  m_dialog->show();
  m_dialog->ComboBox1->setEditText(drive);
  m_dialog->Edit1->setText(name);

  QTest::mouseClick(m_dialog->Button1, Qt::LeftButton);

  QVERIFY(m_dialog->isVisible());
  QVERIFY(!m_dialog->scanning());
  QCOMPARE(shownControls(m_dialog.get()), kInputLook);
  QCOMPARE(catalogFiles(), QStringList());
  QCOMPARE(m_errorBoxes, QStringList());
}

void NewCatalogDialogTest::typedNames_data() {
  QTest::addColumn<QString>("name");     // "<elsewhere>" stands for that folder's absolute path
  QTest::addColumn<QString>("written");  // the file made, relative to the root; empty: refused
  QTest::newRow("plain") << "Zaloha"
                         << "work/Zaloha.cd";
  QTest::newRow("Czech") << "Dovolená 2023"
                         << "work/Dovolená 2023.cd";
  QTest::newRow("with a blank") << "moje cd"
                                << "work/moje cd.cd";
  QTest::newRow("leading dot") << ".skryty"
                               << "work/.skryty.cd";
  QTest::newRow("a/b") << "a/b"
                       << "";
  QTest::newRow("../x") << "../escape1"
                        << "";
  QTest::newRow("absolute name") << "<elsewhere>/victim"
                                 << "";
  QTest::newRow(".") << "."
                     << "";
  QTest::newRow("..") << ".."
                      << "";
  QTest::newRow("with TAB") << "a\tb"
                            << "";
  QTest::newRow("with LF") << "a\nb"
                           << "";
  QTest::newRow("with NUL") << QString("victim") + QChar(0) + "x"
                            << "";
  QTest::newRow("too long for its family of files") << QString(int(catalog::maxCatalogName()) + 1, 'n') << "";
}

void NewCatalogDialogTest::typedNames() {
  QFETCH(QString, name);
  QFETCH(QString, written);
  name.replace("<elsewhere>", m_root.filePath("elsewhere"));
  // A catalog in another folder, and a plain file of the working directory that is no catalog.
  writeFile(m_root.filePath("elsewhere/victim.cd"), "victim catalog\r\n");
  writeFile(work() + "/victim", "plain file");
  const QMap<QString, QByteArray> before = snapshot(m_root.path());
  m_dialog->show();
  m_dialog->ComboBox1->setEditText("D");
  m_dialog->Edit1->setText(name);
  QCOMPARE(m_dialog->Edit1->text(), name);  // the field keeps what it is given, NUL included

  runScan();

  QMap<QString, QByteArray> after = snapshot(m_root.path());
  if (written.isEmpty()) {
    // A long name is told by its limit.
    const int longest = int(catalog::maxCatalogName());
    QCOMPARE(m_errorBoxes, QStringList{name.size() > longest
                                           ? QStringLiteral("Název katalogu je příliš dlouhý (nejvýš %1 bajtů)").arg(longest)
                                           : QStringLiteral("Invalid filename.")});
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(shownControls(m_dialog.get()), kInputLook);  // the user may mend the name
    QCOMPARE(after, before);
  } else {
    QCOMPARE(m_errorBoxes, QStringList());
    QVERIFY(!m_dialog->isVisible());
    QVERIFY2(after.contains(written), qPrintable(QStringList(after.keys()).join(", ")));
    QVERIFY(after.take(written).startsWith("Popis\r\nMajitel\r\n"));
    QVERIFY(after.take(written + ".card").startsWith("diskarta-card=1\n"));  // and its disc card
    QCOMPARE(after, before);  // nothing else made or changed
  }
}

void NewCatalogDialogTest::pastedTextsArriveWhole() {
  QClipboard *clipboard = QGuiApplication::clipboard();
  const auto paste = [clipboard](QLineEdit *edit, const QString &text) {
    clipboard->setText(text);
    if (clipboard->text() != text) QSKIP("this platform's clipboard does not keep the text");
    edit->clear();
    edit->paste();
  };
  writeFile(work() + "/victim", "plain file");
  m_dialog->show();
  m_dialog->ComboBox1->setEditText("D");

  // A name with a NUL: the field keeps it, and the name is refused rather than cut short.
  paste(m_dialog->Edit1, QString("victim") + QChar(0) + "x");
  QCOMPARE(m_dialog->Edit1->text().size(), 8);
  runScan();
  QCOMPARE(m_errorBoxes, QStringList{"Invalid filename."});
  QCOMPARE(readFile(work() + "/victim"), QByteArray("plain file"));

  // Line breaks and a Ctrl-Z in the description and the owner: one header line each.
  m_dialog->Edit1->setText("hlavička");
  paste(m_dialog->Edit2, QString::fromUtf8("první řádek\r\ndruhý\ntřetí"));
  paste(m_dialog->Edit3, QString("Jana") + QChar(0x1A) + "Nová");
  runScan();
  const auto [description, owner] = catalog::ReadCatalogHeader("hlavička.cd");
  QCOMPARE(description, std::string("první řádek??druhý?třetí"));
  QCOMPARE(owner, std::string("Jana?Nová"));
  // The listing is in step: two header lines, four for each of the disc's five entries, and one
  // closing line for each of its four listings.
  const Lines lines = testsupport::catalogLines("hlavička.cd");
  QCOMPARE(lines.size(), std::size_t(2 + 4 * 5 + 4));
  QVERIFY(contains(lines, "leto.jpg"));
}

void NewCatalogDialogTest::readsDiscAndKeepsTexts_data() {
  QTest::addColumn<bool>("typed");  // false: the texts the dialog starts with, left untouched
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("description");
  QTest::addColumn<QString>("owner");
  QTest::addColumn<QByteArray>("fileName");  // bytes, as the file system holds them
  QTest::newRow("texts at creation") << false << "Nazev CD"
                                     << "Popis"
                                     << "Majitel" << QByteArray("Nazev CD.cd");
  QTest::newRow("Czech texts become UTF-8 bytes") << true << "Dovolená 2023"
                                                  << "Fotky – léto"
                                                  << "Růžena" << QByteArray("Dovolená 2023.cd");
  QTest::newRow("empty description and owner") << true << "holý"
                                               << ""
                                               << "" << QByteArray("holý.cd");
  QTest::newRow("name ending with .cd") << true << "x.cd"
                                        << "a"
                                        << "b" << QByteArray("x.cd.cd");
}

void NewCatalogDialogTest::readsDiscAndKeepsTexts() {
  QFETCH(bool, typed);
  QFETCH(QString, name);
  QFETCH(QString, description);
  QFETCH(QString, owner);
  QFETCH(QByteArray, fileName);
  if (typed) {
    m_dialog->Edit1->setText(name);
    m_dialog->Edit2->setText(description);
    m_dialog->Edit3->setText(owner);
  }

  // The user types the drive and presses the button while the dialog runs modally.
  QTimer::singleShot(0, m_dialog.get(), [this] {
    m_dialog->ComboBox1->setEditText("D");
    QTest::mouseClick(m_dialog->Button1, Qt::LeftButton);
  });
  QTimer hangGuard;  // a dialog that does not close ends the test instead of hanging it
  hangGuard.setSingleShot(true);
  connect(&hangGuard, &QTimer::timeout, m_dialog.get(), &QDialog::reject);
  hangGuard.start(10000);
  QCOMPARE(m_dialog->exec(), int(QDialog::Accepted));
  QVERIFY(!m_dialog->isVisible());
  QCOMPARE(m_dialog->readCatalogName(), name.toStdString());

  const Lines lines = testsupport::catalogLines(fileName.toStdString());
  QVERIFY2(lines.size() > 3, fileName.constData());
  QCOMPARE(lines[0], description.toStdString());
  QCOMPARE(lines[1], owner.toStdString());
  for (const char *entry : {"readme.txt", "DATA", "FOTO", "leto.jpg", "prázdný"})
    QVERIFY2(contains(lines, entry), entry);
  QCOMPARE(lines.back(), std::string());  // the root's listing is closed
  QCOMPARE(m_errorBoxes, QStringList());
  QCOMPARE(catalogFiles(), QStringList{QFile::decodeName(fileName)});  // and no temporary file
  QCOMPARE(snapshot(work()).size(), 2);  // the catalog and its disc card

  // Opened again, the dialog shows what was used last, in its input look.
  m_dialog->show();
  QCOMPARE(shownControls(m_dialog.get()), kInputLook);
  QCOMPARE(m_dialog->Edit1->text(), name);
  QCOMPARE(m_dialog->Edit2->text(), description);
  QCOMPARE(m_dialog->Edit3->text(), owner);
  QCOMPARE(m_dialog->ComboBox1->currentText(), QString("D"));
}

void NewCatalogDialogTest::paintsWaitTextBeforeScanning() {
  m_dialog->show();
  QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
  m_dialog->ComboBox1->setEditText("D");
  PaintProbe probe(work());
  m_dialog->Label5->installEventFilter(&probe);

  // The dialog paints the wait text itself before the scan begins to write anything.
  m_dialog->Button1->click();

  QVERIFY(!probe.dirEmptyAtPaint.empty());
  QCOMPARE(probe.dirEmptyAtPaint.front(), true);
  QTRY_VERIFY_WITH_TIMEOUT(!m_dialog->scanning(), 30000);
  QVERIFY(QFile::exists("Nazev CD.cd"));
}

void NewCatalogDialogTest::failureReturnsToInputLook() {
  // A directory under the catalog's name: the scan's thread cannot create the catalog.
  QVERIFY(QDir(work()).mkdir(QString::fromUtf8("Fotky 2024.cd")));
  QStringList lookAtBox;
  ui::setMessageBoxHook([&](ui::BoxKind, const QString &text) {
    m_errorBoxes << text;
    lookAtBox = shownControls(m_dialog.get());
  });
  m_dialog->show();
  m_dialog->Edit1->setText(QString::fromUtf8("Fotky 2024"));
  m_dialog->Edit2->setText(QString::fromUtf8("Léto u moře"));
  m_dialog->Edit3->setText(QString::fromUtf8("Jana"));
  m_dialog->ComboBox1->setEditText("D");

  runScan();

  QCOMPARE(m_errorBoxes, QStringList{"File access denied."});
  QCOMPARE(lookAtBox, kScanningLook);  // the box comes while the wait text is shown
  QVERIFY(m_dialog->isVisible());
  QCOMPARE(shownControls(m_dialog.get()), kInputLook);
  QCOMPARE(m_dialog->Edit1->text(), QString::fromUtf8("Fotky 2024"));
  QCOMPARE(m_dialog->Edit2->text(), QString::fromUtf8("Léto u moře"));
  QCOMPARE(m_dialog->Edit3->text(), QString::fromUtf8("Jana"));
  QCOMPARE(m_dialog->ComboBox1->currentText(), QString("D"));
  QCOMPARE(m_dialog->focusWidget(), m_dialog->Edit1);  // the name, to be mended
  QCOMPARE(snapshot(work()), (QMap<QString, QByteArray>{{QString::fromUtf8("Fotky 2024.cd"), "<dir>"}}));

  // Mended, the same dialog reads the disc and closes.
  m_dialog->Edit1->setText(QString::fromUtf8("Fotky 2024b"));
  runScan();
  QCOMPARE(m_errorBoxes.size(), 1);
  QVERIFY(!m_dialog->isVisible());
  const Lines lines = testsupport::catalogLines("Fotky 2024b.cd");
  QCOMPARE(lines.front(), std::string("Léto u moře"));
  QVERIFY(contains(lines, "leto.jpg"));
}

void NewCatalogDialogTest::usesFirstCharacterOfDriveField_data() {
  // Typed text; "#item" picks the mapped drive's item, "<disc>" stands for the disc's path.
  QTest::addColumn<QString>("drive");
  QTest::addColumn<bool>("readsFixture");
  QTest::newRow("lower-case letter") << "d" << true;
  QTest::newRow("letter, colon and backslash") << "D:\\" << true;
  QTest::newRow("whole item picked from the list") << "#item" << true;
  QTest::newRow("text beginning with the letter") << "Dxyz" << true;
  QTest::newRow("letter of no drive: a catalog without entries") << "E" << false;
  QTest::newRow("first character is no letter") << " D" << false;
  QTest::newRow("a folder's path: that folder") << "<disc>" << true;
  QTest::newRow("a path of no folder: a catalog without entries") << "/no/such/folder" << false;
}

void NewCatalogDialogTest::usesFirstCharacterOfDriveField() {
  QFETCH(QString, drive);
  QFETCH(bool, readsFixture);
  m_dialog->show();
  if (drive == "#item") {
    QCOMPARE(m_dialog->ComboBox1->count(), 2);  // the drive and "Jiná složka ..."
    m_dialog->ComboBox1->setCurrentIndex(0);
    QCOMPARE(m_dialog->ComboBox1->currentText(), "D  " + m_fixture.path());
  } else {
    m_dialog->ComboBox1->setEditText(drive.replace("<disc>", m_fixture.path()));
  }

  runScan();

  QVERIFY(!m_dialog->isVisible());
  const Lines lines = testsupport::catalogLines("Nazev CD.cd");
  if (readsFixture) {
    QVERIFY(contains(lines, "leto.jpg"));
  } else {
    QCOMPARE(lines, (Lines{"Popis", "Majitel", ""}));
  }
}

// "Kontrolní součty (SHA-256)" is off at first; checked, the scan also writes the checksums
// beside the catalog, and the dialog keeps the choice for its next showing.
void NewCatalogDialogTest::checksumsBoxWritesTheSideFile() {
  QCOMPARE(m_dialog->CheckBox1->text(), QString::fromUtf8("Kontrolní součty (SHA-256)"));
  QVERIFY(!m_dialog->CheckBox1->isChecked());
  m_dialog->show();
  QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
  QVERIFY(m_dialog->CheckBox1->isVisible());
  m_dialog->Edit1->setText("Součty");
  m_dialog->ComboBox1->setEditText("D");
  runScan();
  QVERIFY(!QFile::exists(work() + "/Součty.cd.sha256"));
  m_dialog->show();
  m_dialog->CheckBox1->setChecked(true);
  runScan();
  QCOMPARE(m_errorBoxes, QStringList());
  QCOMPARE(catalogFiles(), QStringList{QString::fromUtf8("Součty.cd")});
  const std::vector<catalog::FileChecksum> sums =
      catalog::readChecksumFile((work() + QString::fromUtf8("/Součty.cd.sha256")).toStdString());
  QStringList paths;
  for (const catalog::FileChecksum &sum : sums) paths << QString::fromStdString(sum.path);
  paths.sort();
  QCOMPARE(paths, (QStringList{"DATA/FOTO/leto.jpg", "readme.txt"}));
  m_dialog->show();
  QVERIFY(m_dialog->CheckBox1->isChecked());
}

// "Obsah archivů" is on at first, as a scan lists archives: the zip's members go into the side
// file beside the catalog. Off, nothing is listed, and the dialog keeps the choice; an update
// reads as the catalog was read and does not offer it.
void NewCatalogDialogTest::archivesBoxListsTheArchives() {
  QTemporaryDir disc;
  QVERIFY(QDir(disc.path()).mkpath("in"));
  writeFile(disc.filePath("in/a.txt"), "a");
  QVERIFY(QProcess::execute("sh", {"-c", "cd '" + disc.path() + "/in' && zip -q ../pack.zip a.txt"}) == 0);
  platform::DriveTable table;
  table.map('E', disc.path().toStdString(), platform::kDriveCdRom);
  platform::setDrives(table);
  QCOMPARE(m_dialog->CheckBox2->text(), QString::fromUtf8("Obsah archivů"));
  QVERIFY(m_dialog->CheckBox2->isChecked());
  m_dialog->show();
  QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
  QVERIFY(m_dialog->CheckBox2->isVisible());
  QVERIFY(m_dialog->rect().contains(m_dialog->CheckBox2->geometry()));
  m_dialog->Edit1->setText("Archivy");
  m_dialog->ComboBox1->setEditText("E");
  runScan();
  QCOMPARE(m_errorBoxes, QStringList());
  const catalog::ArchiveContentsCounts listed = catalog::countArchiveContents((work() + "/Archivy.cd.archives").toStdString());
  QCOMPARE(listed.archives, std::uint64_t(1));
  QCOMPARE(listed.members, std::uint64_t(1));

  m_dialog->show();
  m_dialog->CheckBox2->setChecked(false);
  m_dialog->Edit1->setText("Bez");
  m_dialog->ComboBox1->setEditText("E");
  runScan();
  QCOMPARE(m_errorBoxes, QStringList());
  QVERIFY(QFile::exists(work() + "/Bez.cd"));
  QVERIFY(!QFile::exists(work() + "/Bez.cd.archives"));
  m_dialog->show();
  QVERIFY(!m_dialog->CheckBox2->isChecked());
  m_dialog->hide();
  m_dialog->setUpdateLook("Bez", "", "");
  m_dialog->show();
  QVERIFY(!m_dialog->CheckBox2->isVisible());
  m_dialog->hide();
  m_dialog->setNewLook();
  m_dialog->show();
  QVERIFY(m_dialog->CheckBox2->isVisible());
}

// "Aktualizovat ..." of a catalog with checksums gives its new version checksums too: the new
// file's is added, and the old ones stay beside the backup.
void NewCatalogDialogTest::updateKeepsTheChecksums() {
  QTemporaryDir disc;
  writeFile(disc.filePath("a.txt"), "a");
  platform::DriveTable table;
  table.map('D', disc.path().toStdString(), platform::kDriveCdRom);
  platform::setDrives(table);
  const auto pathsIn = [](const QString &file) {
    QStringList paths;
    for (const catalog::FileChecksum &sum : catalog::readChecksumFile(file.toStdString()))
      paths << QString::fromStdString(sum.path);
    paths.sort();
    return paths;
  };
  m_dialog->show();
  m_dialog->Edit1->setText("Upd");
  m_dialog->ComboBox1->setEditText("D");
  m_dialog->CheckBox1->setChecked(true);
  runScan();
  QCOMPARE(pathsIn(work() + "/Upd.cd.sha256"), QStringList{"a.txt"});
  writeFile(disc.filePath("b.txt"), "b");
  m_dialog->setUpdateLook("Upd", "", "");
  m_dialog->show();
  QVERIFY(!m_dialog->CheckBox1->isVisible());
  m_dialog->ComboBox1->setEditText("D");
  runScan();
  QCOMPARE(m_errorBoxes, QStringList());
  QCOMPARE(pathsIn(work() + "/Upd.cd.sha256"), (QStringList{"a.txt", "b.txt"}));
  QCOMPARE(pathsIn(work() + "/Upd.cd.sha256.bak"), QStringList{"a.txt"});
  m_dialog->setNewLook();
}

void NewCatalogDialogTest::progressLineMovesAndCancelKeepsTheOldCatalog_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("Zrušit") << "Zrušit";
  QTest::newRow("close box") << "close box";
  QTest::newRow("Escape, as the close box") << "Escape";
}

void NewCatalogDialogTest::progressLineMovesAndCancelKeepsTheOldCatalog() {
  QFETCH(QString, how);
  const bool closes = how != "Zrušit";
  if (QDir(m_large.path()).isEmpty()) makeLargeDisc(m_large.path());
  platform::DriveTable table;
  table.map('L', m_large.path().toStdString(), platform::kDriveFixed);
  platform::setDrives(table);
  writeFile(work() + "/velký.cd", "stará\r\nJana\r\n\r\n");
  const QMap<QString, QByteArray> before = snapshot(work());
  m_dialog->show();
  QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
  m_dialog->Edit1->setText("velký");
  m_dialog->ComboBox1->setEditText("L");

  m_dialog->Button1->click();
  QVERIFY(m_dialog->scanning());
  QCOMPARE(shownControls(m_dialog.get()), kScanningLook);
  QCOMPARE(m_dialog->Button2->text(), QString("Zrušit"));

  // The progress line shows two different states while the scan runs: the event loop turns.
  QSet<QString> seen;
  QTRY_VERIFY_WITH_TIMEOUT((m_dialog->Label6->text().isEmpty() || (seen << m_dialog->Label6->text(), true)) &&
                               (seen.size() >= 2 || !m_dialog->scanning()),
                           30000);
  QVERIFY2(m_dialog->scanning(), "the scan ended before it could be cancelled");
  QVERIFY2(seen.size() >= 2, qPrintable(QStringList(seen.values()).join(" | ")));
  // Each state counts the entries read so far; the later ones name a directory of the disc.
  bool namesADirectory = false;
  for (const QString &text : seen) {
    QVERIFY2(text.startsWith(QString::fromUtf8("Načteno položek: ")), qPrintable(text));
    namesADirectory = namesADirectory || text.contains(QString::fromUtf8("složka"));
    // Cut to fit the line.
    QVERIFY(m_dialog->Label6->fontMetrics().horizontalAdvance(text) <= m_dialog->Label6->width());
  }
  QVERIFY2(namesADirectory, qPrintable(QStringList(seen.values()).join(" | ")));

  // Another window repaints meanwhile, as the main window behind the dialog does.
  QWidget other;
  other.resize(100, 100);
  other.show();
  QVERIFY(QTest::qWaitForWindowExposed(&other));
  PaintCounter paints;
  other.installEventFilter(&paints);
  other.update();
  QTRY_VERIFY(paints.count > 0);
  QVERIFY2(m_dialog->scanning(), "the scan ended before it could be cancelled");

  if (how == "close box") {
    QVERIFY(!m_dialog->close());  // the dialog waits for the scan to stop
  } else if (how == "Escape") {
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    QVERIFY(m_dialog->isVisible());
  } else {
    QTest::mouseClick(m_dialog->Button2, Qt::LeftButton);
  }
  QTRY_VERIFY_WITH_TIMEOUT(!m_dialog->scanning(), 30000);

  QCOMPARE(m_errorBoxes, QStringList());  // a cancel is no error
  QCOMPARE(snapshot(work()), before);     // the old catalog as it was, no temporary file
  if (closes) {
    QVERIFY(!m_dialog->isVisible());
  } else {
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(shownControls(m_dialog.get()), kInputLook);
  }
}

void NewCatalogDialogTest::otherFolderIsReadAsTheRoot_data() {
  QTest::addColumn<QString>("before");  // the field's text before; "#item" picks the drive's item
  QTest::addColumn<bool>("cancel");
  QTest::newRow("chosen, after a typed letter") << "D" << false;
  QTest::newRow("chosen, after nothing") << "" << false;
  QTest::newRow("cancelled: the typed letter stays") << "D" << true;
  QTest::newRow("cancelled: the picked drive stays") << "#item" << true;
  QTest::newRow("cancelled: the field stays empty") << "" << true;
}

void NewCatalogDialogTest::otherFolderIsReadAsTheRoot() {
  QFETCH(QString, before);
  QFETCH(bool, cancel);
  const QString folder = m_fixture.filePath("DATA");
  QStringList startedIn;
  ui::setFolderChooserHook([&](const QString &start) {
    startedIn << start;
    return cancel ? QString() : folder;
  });
  m_dialog->show();
  QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
  QComboBox *field = m_dialog->ComboBox1;
  if (before == "#item") {
    field->setCurrentIndex(0);
    before = field->itemText(0);
  } else {
    field->setEditText(before);
  }
  const int driveItem = field->currentIndex();

  pickLastItem(field);
  ui::setFolderChooserHook(nullptr);

  QCOMPARE(startedIn, QStringList{QDir::homePath()});
  if (cancel) {
    QCOMPARE(field->currentText(), before);
    QCOMPARE(field->currentIndex(), driveItem);
    QCOMPARE(catalogFiles(), QStringList());
    return;
  }
  QCOMPARE(field->currentText(), folder);
  QCOMPARE(field->toolTip(), folder);

  runScan();

  QCOMPARE(m_errorBoxes, QStringList());
  QVERIFY(!m_dialog->isVisible());
  // The folder's tree is the catalog's root, in the lines of a drive.
  const Lines lines = testsupport::catalogLines("Nazev CD.cd");
  QCOMPARE(lines, (Lines{"Popis", "Majitel", "FOTO", lines[3], lines[4], "d----", "leto.jpg", "1", lines[8], lines[9],
                         "", ""}));

  // The chooser starts in the folder chosen last.
  QStringList startedAgain;
  ui::setFolderChooserHook([&](const QString &start) {
    startedAgain << start;
    return QString();
  });
  m_dialog->show();
  pickLastItem(field);
  ui::setFolderChooserHook(nullptr);
  QCOMPARE(startedAgain, QStringList{folder});
  QCOMPARE(field->currentText(), folder);
}

void NewCatalogDialogTest::newCatalogIsSelectedOnTheShelf() {
  m_dialog.reset();
  WindowTestScope scope;
  QVERIFY(scope.valid());
  writeFile("aaa.cd", "a\r\nb\r\n\r\n");
  writeFile("zzz.cd", "a\r\nb\r\n\r\n");
  ui::createWindows();
  Form1->show();
  QVERIFY(QTest::qWaitForWindowExposed(Form1));
  QTimer::singleShot(0, [] {
    FormCD->Edit1->setText(QString::fromUtf8("Nový disk"));
    FormCD->ComboBox1->setEditText("D");
    FormCD->Button1->click();
  });
  Form1->ToolButton_NewClick();

  std::string caption;
  QVERIFY(Form1->selectedCatalog(caption));
  QCOMPARE(caption, std::string("Nový disk"));
  QAbstractItemView *shelf = Form1->ListView2->currentView();
  QCOMPARE(Form1->focusWidget(), shelf);
  // One Enter opens it.
  QTest::keyClick(shelf, Qt::Key_Return);
  QCOMPARE(Form1->openCatalogName(), std::string("Nový disk"));
  QCOMPARE(scope.errors, QStringList());

  // Closed without reading: the refilled shelf has no row selected.
  QTimer::singleShot(0, [] { FormCD->close(); });
  Form1->ToolButton_NewClick();
  QVERIFY(!Form1->selectedCatalog(caption));
}

QTEST_MAIN(NewCatalogDialogTest)
#include "new_catalog_dialog_test.moc"
