// The new-catalog dialog against a drive letter mapped onto a small tree made at run time.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Unit4/new_catalog_dialog.h"
#include "controls/error_box.h"
#include "platform/drives.h"

namespace {

using Lines = std::vector<std::string>;

// The lines of a file written with CR LF; the name is taken as bytes.
Lines readCatalog(const std::string &fileName) {
  std::ifstream in(fileName, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  Lines lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start != text.size()) lines.push_back(text.substr(start));  // an unterminated tail
  return lines;
}

bool contains(const Lines &lines, const std::string &line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void writeFile(const QString &path) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("x");
}

// Names of the dialog's controls that are shown, in a fixed order.
QStringList shownControls(TFormCD *dialog) {
  QStringList shown;
  for (QWidget *w : std::initializer_list<QWidget *>{dialog->Label1, dialog->Edit1, dialog->Label2, dialog->Edit2,
                                                      dialog->Label3, dialog->Edit3, dialog->Label4, dialog->ComboBox1,
                                                      dialog->Button1, dialog->Label5})
    if (w->isVisibleTo(dialog)) shown << w->objectName();
  return shown;
}

const QStringList kInputLook = {"Label1", "Edit1", "Label2", "Edit2", "Label3",
                                "Edit3",  "Label4", "ComboBox1", "Button1"};
const QStringList kScanningLook = {"Label5"};

// Records paints of the wait text, and whether the catalog file existed at that moment.
class PaintProbe : public QObject {
 public:
  explicit PaintProbe(QString watchedFile) : m_watchedFile(std::move(watchedFile)) {}
  std::vector<bool> fileExistedAtPaint;

 protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint) fileExistedAtPaint.push_back(QFile::exists(m_watchedFile));
    return false;
  }

 private:
  QString m_watchedFile;
};

}  // namespace

class NewCatalogDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void driveListHoldsExistingDrivesOnce();
  void refusesSilently_data();
  void refusesSilently();
  void readsDiscAndKeepsTexts_data();
  void readsDiscAndKeepsTexts();
  void paintsWaitTextBeforeScanning();
  void failureKeepsScanningLook();
  void usesFirstCharacterOfDriveField_data();
  void usesFirstCharacterOfDriveField();

 private:
  void mapFixtureDrive();
  QStringList catalogFiles() const;

  QTemporaryDir m_work;     // the working directory, where catalogs are written
  QTemporaryDir m_fixture;  // the disc: readme.txt, DATA/FOTO/leto.jpg, an empty directory
  QStringList m_errorBoxes;
  std::unique_ptr<TFormCD> m_dialog;
};

void NewCatalogDialogTest::initTestCase() {
  QVERIFY(m_work.isValid() && m_fixture.isValid());
  QVERIFY(QDir::setCurrent(m_work.path()));
  QDir disc(m_fixture.path());
  QVERIFY(disc.mkpath("DATA/FOTO") && disc.mkpath("prázdný"));
  writeFile(disc.filePath("readme.txt"));
  writeFile(disc.filePath("DATA/FOTO/leto.jpg"));
  ui::setErrorBoxHook([this](const QString &text) { m_errorBoxes << text; });
}

void NewCatalogDialogTest::mapFixtureDrive() {
  platform::DriveTable table;
  table.map('D', m_fixture.path().toStdString(), platform::kDriveCdRom);
  platform::setDrives(table);
}

void NewCatalogDialogTest::init() {
  for (const QString &file : catalogFiles()) QFile::remove(file);
  m_errorBoxes.clear();
  mapFixtureDrive();
  m_dialog = std::make_unique<TFormCD>();
}

void NewCatalogDialogTest::cleanup() { m_dialog.reset(); }

QStringList NewCatalogDialogTest::catalogFiles() const {
  return QDir(m_work.path()).entryList({"*.cd"}, QDir::Files);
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
  for (int i = 0; i < dialog.ComboBox1->count(); ++i) items << dialog.ComboBox1->itemText(i);
  const QStringList expected = {"C  /", "F  /media/jana/DOVOLENÁ", "Z  /net/share"};
  QCOMPARE(items, expected);
  QCOMPARE(dialog.ComboBox1->currentText(), QString());  // no drive chosen at first

  // Drives that appear later are not offered: the list is made once.
  mapFixtureDrive();
  dialog.show();
  QCOMPARE(dialog.ComboBox1->count(), expected.size());
}

void NewCatalogDialogTest::refusesSilently_data() {
  QTest::addColumn<QString>("drive");
  QTest::addColumn<QString>("name");
  QTest::newRow("empty drive field, edits filled") << "" << "Nazev CD";
  QTest::newRow("drive picked, empty name") << "D" << "";
}

void NewCatalogDialogTest::refusesSilently() {
  QFETCH(QString, drive);
  QFETCH(QString, name);
  m_dialog->show();
  m_dialog->ComboBox1->setEditText(drive);
  m_dialog->Edit1->setText(name);

  QTest::mouseClick(m_dialog->Button1, Qt::LeftButton);

  QVERIFY(m_dialog->isVisible());
  QCOMPARE(shownControls(m_dialog.get()), kInputLook);
  QCOMPARE(catalogFiles(), QStringList());
  QCOMPARE(m_errorBoxes, QStringList());
}

void NewCatalogDialogTest::readsDiscAndKeepsTexts_data() {
  QTest::addColumn<bool>("typed");  // false: the texts the dialog starts with, left untouched
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("description");
  QTest::addColumn<QString>("owner");
  QTest::addColumn<QByteArray>("fileName");  // bytes, as the file system holds them
  QTest::newRow("texts at creation") << false << "Nazev CD" << "Popis" << "Majitel" << QByteArray("Nazev CD.cd");
  QTest::newRow("Czech texts become UTF-8 bytes")
      << true << "Dovolená 2023" << "Fotky – léto" << "Růžena" << QByteArray("Dovolená 2023.cd");
  QTest::newRow("empty description and owner") << true << "holý" << "" << "" << QByteArray("holý.cd");
  QTest::newRow("name ending with .cd") << true << "x.cd" << "a" << "b" << QByteArray("x.cd.cd");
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

  const Lines lines = readCatalog(fileName.toStdString());
  QVERIFY2(lines.size() > 3, fileName.constData());
  QCOMPARE(lines[0], description.toStdString());
  QCOMPARE(lines[1], owner.toStdString());
  for (const char *entry : {"readme.txt", "DATA", "FOTO", "leto.jpg", "prázdný"})
    QVERIFY2(contains(lines, entry), entry);
  QCOMPARE(lines.back(), std::string());  // the root's listing is closed
  QCOMPARE(m_errorBoxes, QStringList());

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
  PaintProbe probe(m_work.filePath("Nazev CD.cd"));
  m_dialog->Label5->installEventFilter(&probe);

  // No event loop runs between the click and the end of the scan, so the wait text is on the
  // screen only if the dialog painted it itself, before the catalog file was made.
  m_dialog->Button1Click();

  QVERIFY(!probe.fileExistedAtPaint.empty());
  QCOMPARE(probe.fileExistedAtPaint.front(), false);
  QVERIFY(QFile::exists("Nazev CD.cd"));
}

void NewCatalogDialogTest::failureKeepsScanningLook() {
  m_dialog->show();
  m_dialog->ComboBox1->setEditText("D");
  m_dialog->Edit1->setText("nosuchdir/x");

  m_dialog->Button1Click();

  QCOMPARE(m_errorBoxes, QStringList{"Invalid filename."});
  QVERIFY(m_dialog->isVisible());
  QCOMPARE(shownControls(m_dialog.get()), kScanningLook);

  // Coming back from the error box activates the dialog again; that is no new opening.
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(m_dialog.get(), &activate);
  QCOMPARE(shownControls(m_dialog.get()), kScanningLook);

  // The user closes it with the close box; the next opening shows the inputs again.
  QVERIFY(m_dialog->close());
  QVERIFY(!m_dialog->isVisible());
  m_dialog->show();
  QCOMPARE(shownControls(m_dialog.get()), kInputLook);
  QCOMPARE(m_dialog->Edit1->text(), QString("nosuchdir/x"));
  QCOMPARE(catalogFiles(), QStringList());
}

void NewCatalogDialogTest::usesFirstCharacterOfDriveField_data() {
  QTest::addColumn<QString>("drive");  // typed text; "#item" picks the mapped drive's item
  QTest::addColumn<bool>("readsFixture");
  QTest::newRow("lower-case letter") << "d" << true;
  QTest::newRow("letter, colon and backslash") << "D:\\" << true;
  QTest::newRow("whole item picked from the list") << "#item" << true;
  QTest::newRow("text beginning with the letter") << "Dxyz" << true;
  QTest::newRow("letter of no drive: a catalog without entries") << "E" << false;
  QTest::newRow("first character is no letter") << " D" << false;
}

void NewCatalogDialogTest::usesFirstCharacterOfDriveField() {
  QFETCH(QString, drive);
  QFETCH(bool, readsFixture);
  m_dialog->show();
  if (drive == "#item") {
    QCOMPARE(m_dialog->ComboBox1->count(), 1);
    m_dialog->ComboBox1->setCurrentIndex(0);
    QCOMPARE(m_dialog->ComboBox1->currentText(), "D  " + m_fixture.path());
  } else {
    m_dialog->ComboBox1->setEditText(drive);
  }

  m_dialog->Button1Click();

  QVERIFY(!m_dialog->isVisible());
  const Lines lines = readCatalog("Nazev CD.cd");
  if (readsFixture) {
    QVERIFY(contains(lines, "leto.jpg"));
  } else {
    QCOMPARE(lines, (Lines{"Popis", "Majitel", ""}));
  }
}

QTEST_MAIN(NewCatalogDialogTest)
#include "new_catalog_dialog_test.moc"
