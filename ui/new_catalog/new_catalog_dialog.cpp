// The new-catalog dialog: its controls as designed, the drive list and the reading of a disc.
#include "ui/new_catalog/new_catalog_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

#include "catalog/catalog_name.h"
#include "catalog/checksum_scan.h"
#include "catalog/hash_progress.h"
#include "catalog/scanner.h"
#include "ui/new_catalog/scan_progress.h"
#include "ui/new_catalog/update_job.h"
#include "ui/controls/design_font.h"
#include "ui/controls/drive_field.h"
#include "ui/controls/error_box.h"
#include "ui/controls/text_codec.h"

TFormCD *FormCD = nullptr;

namespace {

// How often the progress line may change: often enough to show that the scan moves, seldom
// enough to cost the scan nothing.
constexpr int kProgressIntervalMs = 100;

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, int left, int top) {
  auto *label = new QLabel(text, parent);
  label->setObjectName(name);
  label->move(left, top);
  return label;
}

// A label's text and the width it may take before it runs into the control beside it.
struct LabelRoom {
  QLabel *label;
  int width;
};

// The stand-in face is wider than the designed one, and the places are fixed: the largest
// bold font, up to the designed height, at which every text fits its room. One size for all,
// so that labels side by side keep the same look.
QFont fittingFont(int designHeight, std::initializer_list<LabelRoom> rooms) {
  constexpr int kSmallestHeight = 9;
  QFont font = ui::designFont(designHeight, true);
  for (int height = designHeight; height > kSmallestHeight; --height) {
    font.setPixelSize(height);
    const QFontMetrics metrics(font);
    const bool fits = std::all_of(rooms.begin(), rooms.end(), [&](const LabelRoom &room) {
      return metrics.horizontalAdvance(room.label->text()) <= room.width;
    });
    if (fits) break;
  }
  return font;
}

// The scan of what the drive field names: a folder's tree, or the drive of its first character.
// With checksums, a cancel while the contents are read keeps the catalog and what is hashed:
// the catalog is written, and the dialog closes as after a whole scan.
// Without archives, none is listed (as `scan --no-archives`).
ui::ScanProgress::Scan catalogScanOf(const QString &driveText, const std::string &name, const std::string &description,
                                     const std::string &owner, bool checksums, bool archives) {
  catalog::ArchiveScanOptions listing;
  if (!archives) listing.deepest = platform::ArchiveReading::None;
  return [=, root = ui::driveRootOf(driveText)](platform::WalkObserver *walk, catalog::HashObserver *hash) {
    if (!checksums) return catalog::CreateFolderCatalog(root, name, description, owner, walk, listing);
    return catalog::createCatalogWithChecksums(root, name, description, owner, walk, hash,
                                               catalog::defaultHashThreads(),
                                               listing) != catalog::ChecksumScanEnd::kWalkCancelled;
  };
}

QLineEdit *makeEdit(QWidget *parent, const char *name, const QString &text, int top) {
  auto *edit = new QLineEdit(text, parent);
  edit->setObjectName(name);
  edit->setFont(ui::designFont(14, false));
  edit->setGeometry(98, top, 189, 24);
  return edit;
}

}  // namespace

TFormCD::TFormCD(QWidget *parent)
    : QDialog(parent), m_runner(std::make_unique<ui::BackgroundRunner>(nullptr, std::chrono::milliseconds(kProgressIntervalMs))) {
  setObjectName("FormCD");
  setWindowTitle(QStringLiteral("Načtení nového CD"));
  setFixedSize(435, 160);
  move(277, 258);
  createControls();
  createScanningControls();
  FormCreate();
}

TFormCD::~TFormCD() = default;

void TFormCD::createControls() {
  // Made in tab order, so that the focus chain starts at the description as designed.
  Edit2 = makeEdit(this, "Edit2", QStringLiteral("Popis"), 39);
  Edit3 = makeEdit(this, "Edit3", QStringLiteral("Majitel"), 69);

  Button1 = new QPushButton(QStringLiteral("Proveď"), this);
  Button1->setObjectName("Button1");
  Button1->setFont(ui::designFont(14, false));
  Button1->setGeometry(325, 98, 92, 31);
  // Not a default button: Enter in an edit field must not start a scan.
  Button1->setAutoDefault(false);
  ui::connectGuarded(Button1, &QPushButton::clicked, this, &TFormCD::Button1Click);

  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->setEditable(true);
  // A typed drive is only read, never added to the list.
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  ComboBox1->setFont(ui::designFont(14, false));
  ComboBox1->setGeometry(364, 10, 61, 24);
  keepDriveLetterInSight();
  connect(ComboBox1, &QComboBox::editTextChanged, this, &TFormCD::ComboBox1Change);
  connect(ComboBox1, &QComboBox::activated, this, &TFormCD::ComboBox1Select);

  Edit1 = makeEdit(this, "Edit1", QStringLiteral("Nazev CD"), 10);

  // Off by default; the dialog keeps it from one showing to the next.
  CheckBox1 = new QCheckBox(QStringLiteral("Kontrolní součty (SHA-256)"), this);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setFont(ui::designFont(14, false));
  CheckBox1->setGeometry(20, 106, 295, 22);
  CheckBox1->setToolTip(QStringLiteral("Po načtení složek přečte obsah souborů a uloží jejich SHA-256 vedle katalogu"));

  // On by default, as a scan lists archives; the dialog keeps it from one showing to the next.
  CheckBox2 = new QCheckBox(QString::fromUtf8("Obsah archivů"), this);
  CheckBox2->setObjectName("CheckBox2");
  CheckBox2->setFont(ui::designFont(14, false));
  CheckBox2->setGeometry(20, 130, 295, 22);
  CheckBox2->setChecked(true);
  CheckBox2->setToolTip(
      QString::fromUtf8("Zapíše vedle katalogu, co obsahují archivy zip, 7z, rar, iso a cab, aniž by je rozbalil"));

  setTabOrder(Edit2, Edit3);
  setTabOrder(Edit3, Button1);
  setTabOrder(Button1, ComboBox1);
  setTabOrder(ComboBox1, Edit1);
  setTabOrder(Edit3, CheckBox1);
  setTabOrder(CheckBox1, CheckBox2);
  setTabOrder(CheckBox2, Button1);

  Label1 = makeLabel(this, "Label1", QStringLiteral("Název CD"), 20, 20);
  Label2 = makeLabel(this, "Label2", QStringLiteral("Popis"), 20, 49);
  Label3 = makeLabel(this, "Label3", QStringLiteral("Majitel"), 20, 79);
  Label4 = makeLabel(this, "Label4", QStringLiteral("Jednotka"), 295, 20);

  Label5 = new QLabel(QStringLiteral("Probíhá načítání CD, čekejte prosím."), this);
  Label5->setObjectName("Label5");
  Label5->setGeometry(69, 59, 305, 20);
  Label5->hide();

  const int gap = 4;  // between a label's text and the field right of it
  const QFont labelFont = fittingFont(15, {{Label1, Edit1->x() - Label1->x() - gap},
                                           {Label2, Edit2->x() - Label2->x() - gap},
                                           {Label3, Edit3->x() - Label3->x() - gap},
                                           {Label4, ComboBox1->x() - Label4->x() - gap}});
  for (QLabel *label : {Label1, Label2, Label3, Label4}) {
    label->setFont(labelFont);
    label->adjustSize();
  }
  Label5->setFont(fittingFont(17, {{Label5, Label5->width()}}));
}

void TFormCD::createScanningControls() {
  // Below the wait text, both shown only while a scan runs; the button takes the place of
  // "Proveď".
  Label6 = new QLabel(this);
  Label6->setObjectName("Label6");
  Label6->setFont(ui::designFont(14, false));
  Label6->setGeometry(20, 80, 395, 17);
  Label6->hide();

  Button2 = new QPushButton(QStringLiteral("Zrušit"), this);
  Button2->setObjectName("Button2");
  Button2->setFont(ui::designFont(14, false));
  Button2->setGeometry(Button1->geometry());
  Button2->setAutoDefault(false);
  Button2->hide();
  connect(Button2, &QPushButton::clicked, this, &TFormCD::Button2Click);

  connect(m_runner.get(), &ui::BackgroundRunner::progressed, this, &TFormCD::showProgress);
  connect(m_runner.get(), &ui::BackgroundRunner::finished, this,
          [this](const std::any &result) { scanEnded(std::any_cast<bool>(result), nullptr); });
  connect(m_runner.get(), &ui::BackgroundRunner::failed, this,
          [this](const std::exception_ptr &error) { scanEnded(false, error); });
  createUpdateJob();
}

void TFormCD::keepDriveLetterInSight() { ui::keepDriveLetterInSight(ComboBox1); }

void TFormCD::FormCreate() { ui::fillDriveList(ComboBox1); }

void TFormCD::setDriveText(const QString &text) {
  ComboBox1->setCurrentIndex(-1);
  ComboBox1->setEditText(text);
  ComboBox1->lineEdit()->setCursorPosition(0);  // the start in sight, as for a picked item
}

void TFormCD::ComboBox1Change(const QString &text) {
  if (text == ui::kOtherFolderItem) return;
  m_driveText = text;
  ComboBox1->setToolTip(ui::driveRootShown(text));
}

void TFormCD::ComboBox1Select(int index) {
  if (ComboBox1->itemText(index) == ui::kOtherFolderItem) ui::pickOtherFolder(this, ComboBox1, m_driveText);
}

void TFormCD::FormActivate() {
  setScanningLook(false);
  update();
}

void TFormCD::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Only an opening counts: a window that comes back from being minimised gets a spontaneous
  // show event, and returning from the error box gets no show event at all.
  if (!event->spontaneous()) FormActivate();
}

void TFormCD::Button1Click() {
  if (ComboBox1->currentText().isEmpty()) {
    // The update's catalog is already named: only the drive is missing, and the user is told.
    if (m_updating)
      ui::showInformationBox(this, QStringLiteral("Zvolte jednotku nebo složku, ze které se katalog načte znovu."));
    return;
  }
  if (Edit1->text().isEmpty()) return;
  const std::string name = ui::encodeTyped(Edit1->text());
  // A name that is no file name of the working directory is refused before anything is
  // touched, in the input look, so that the user can mend it.
  catalog::checkCatalogName(name);
  bool otherDisc = false;
  if (m_updating && !mayUpdateFrom(ui::driveRootOf(ComboBox1->currentText()), otherDisc)) return;

  setScanningLook(true);
  Label6->clear();
  // The wait text is on the screen before the scan starts.
  repaint();

  m_scanName = name;
  m_closeRequested = false;
  const std::string description = ui::encodeTyped(Edit2->text()), owner = ui::encodeTyped(Edit3->text());
  if (m_updating) {
    m_update->start(m_updateName, description, owner, ui::driveRootOf(ComboBox1->currentText()),
                    otherDisc);
  } else {
    m_progress = std::make_shared<ui::ScanProgress>();
    m_runner->start([progress = m_progress,
                     scan = catalogScanOf(ComboBox1->currentText(), name, description, owner, CheckBox1->isChecked(),
                                          CheckBox2->isChecked())](ui::JobControl &control) {
      return std::any(progress->run(scan, control));
    });
  }
  showProgress();
}

bool TFormCD::scanning() const { return m_runner->running() || m_update->running(); }

void TFormCD::Button2Click() {
  m_runner->stop();
  m_update->stop();
}

void TFormCD::reject() {
  if (!scanning()) {
    QDialog::reject();
    return;
  }
  m_closeRequested = true;
  m_runner->stop();
  m_update->stop();
}

void TFormCD::showProgress() {
  if (!scanning()) return;
  const ui::ScanProgress::Snapshot progress = m_updating ? m_update->progress() : m_progress->snapshot();
  if (progress.hashing) {
    const QString text = QString::fromStdString(
        catalog::hashProgressText(progress.bytesRead, progress.bytesTotal, progress.hashingSeconds));
    if (Label6->text() != text) Label6->setText(text);
    return;
  }
  const QString count = QStringLiteral("Načteno položek: %1").arg(progress.entries);
  const QString gap = QStringLiteral("   ");
  const QFontMetrics metrics(Label6->font());
  const int room = Label6->width() - metrics.horizontalAdvance(count + gap);
  // Both ends of a long path tell where the scan is: the drive and the directory itself.
  const QString directory =
      metrics.elidedText(ui::decodePathForDisplay(progress.directory, '/'), Qt::ElideMiddle, std::max(room, 0));
  const QString text = directory.isEmpty() ? count : count + gap + directory;
  if (Label6->text() != text) Label6->setText(text);
}

void TFormCD::scanEnded(bool complete, const std::exception_ptr &error) {
  // A question the scan can no longer wait for goes with it.
  if (m_question) m_question->close();
  // An error is shown over the scanning look; then the inputs come back with what the user
  // typed, so that the name or the drive can be mended and the disc read again.
  const bool noError = ui::runGuarded(this, [&] {
    if (error) std::rethrow_exception(error);
  });
  setScanningLook(false);
  repaint();
  if (noError && complete) {
    m_readCatalog = m_scanName;
    accept();
  } else if (m_closeRequested) {
    QDialog::reject();
  } else if (!noError) {
    Edit1->setFocus();
  }
}

void TFormCD::setScanningLook(bool scanning) {
  const bool inputs = !scanning;
  for (QWidget *w :
       std::initializer_list<QWidget *>{Edit1, Edit2, Edit3, Button1, ComboBox1, Label1, Label2, Label3, Label4})
    w->setVisible(inputs);
  // An update reads its catalog as it was read: no choice of checksums or archives there.
  CheckBox1->setVisible(inputs && !m_updating);
  CheckBox2->setVisible(inputs && !m_updating);
  for (QWidget *w : std::initializer_list<QWidget *>{Label5, Label6, Button2}) w->setVisible(scanning);
}
