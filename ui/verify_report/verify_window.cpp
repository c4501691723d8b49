/*
 * Runs the verify of one catalog in the background and shows its progress and its report. openFor
 * sets the catalog, start gives the runner a job that writes into m_running, and verifyFinished
 * moves the result into m_report, which the table model points to and saveReport writes out. While
 * the job runs, the dialog reads only m_progress; m_running is read after the end. Success and
 * failure both arrive at verifyFinished, which also carries out a close asked for meanwhile.
 */
#include "ui/verify_report/verify_window.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "catalog/hash_progress.h"
#include "catalog/output_file.h"
#include "catalog/verify_csv.h"
#include "catalog/verify_state.h"
#include "platform/text_file.h"
#include "ui/controls/drive_field.h"
#include "ui/controls/error_box.h"
#include "ui/controls/report_table.h"
#include "ui/controls/text_codec.h"
#include "ui/new_catalog/scan_progress.h"
#include "ui/controls/background_runner.h"
#include "ui/verify_report/verify_table_model.h"

namespace {

// As often as the new-catalog dialog's progress line changes.
constexpr int kProgressIntervalMs = 100;

QString utf8(const std::string &text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QPushButton *makeButton(QWidget *parent, const char *name, const QString &text) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(name);
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the drive field
  // would then click one of them.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TFormVerify::TFormVerify(QWidget *parent) : QDialog(parent) {
  setObjectName("FormVerify");
  resize(720, 460);

  ComboBoxDrive = new QComboBox(this);
  ComboBoxDrive->setObjectName("ComboBoxDrive");
  ComboBoxDrive->setEditable(true);
  ComboBoxDrive->setInsertPolicy(QComboBox::NoInsert);
  ComboBoxDrive->setMinimumContentsLength(24);
  ui::keepDriveLetterInSight(ComboBoxDrive);
  ui::fillDriveList(ComboBoxDrive);
  connect(ComboBoxDrive, &QComboBox::editTextChanged, this, [this](const QString &text) {
    // The caption of the "other folder" item is no drive, so m_driveText keeps the text from
    // before it, which pickOtherFolder is given.
    if (text == ui::kOtherFolderItem) return;
    m_driveText = text;
    ComboBoxDrive->setToolTip(ui::driveRootShown(text));
  });
  connect(ComboBoxDrive, &QComboBox::activated, this, [this](int index) {
    if (ComboBoxDrive->itemText(index) == ui::kOtherFolderItem) ui::pickOtherFolder(this, ComboBoxDrive, m_driveText);
  });

  ButtonVerify = makeButton(this, "ButtonVerify", QStringLiteral("Ověřit"));
  ButtonVerify->setToolTip(QStringLiteral("Přečte znovu každý soubor, který má kontrolní součet"));
  ui::connectGuarded(ButtonVerify, &QPushButton::clicked, this, &TFormVerify::ButtonVerifyClick);
  ButtonResume = makeButton(this, "ButtonResume", QStringLiteral("Pokračovat"));
  ButtonResume->setToolTip(QStringLiteral("Přečte jen soubory, které přerušené ověřování ještě nepřečetlo"));
  ui::connectGuarded(ButtonResume, &QPushButton::clicked, this, &TFormVerify::ButtonResumeClick);
  ButtonCancel = makeButton(this, "ButtonCancel", QStringLiteral("Zrušit"));
  connect(ButtonCancel, &QPushButton::clicked, this, &TFormVerify::ButtonCancelClick);

  LabelProgress = new QLabel(this);
  LabelProgress->setObjectName("LabelProgress");
  LabelResume = new QLabel(this);
  LabelResume->setObjectName("LabelResume");
  LabelResume->setWordWrap(true);

  Report = new ui::ReportTable(this, "ListFindings", VerifyTableModel::kKind);
  std::vector<std::pair<QString, int>> kinds;
  // Pairs each kind's caption with its enum value, the number the model answers under kKindRole;
  // the two must stay the same for a kind to match its rows.
  for (std::size_t k = 0; k < catalog::kVerifyKinds; ++k) {
    const std::string_view text = catalog::verifyKindText(catalog::VerifyKind(k));
    kinds.emplace_back(QString::fromUtf8(text.data(), qsizetype(text.size())), int(k));
  }
  Report->setKinds(kinds);
  m_model = new VerifyTableModel(this);
  Report->setModel(m_model);

  ButtonSave = makeButton(this, "ButtonSave", QStringLiteral("Uložit zprávu ..."));
  ui::connectGuarded(ButtonSave, &QPushButton::clicked, this, &TFormVerify::ButtonSaveClick);
  ButtonClose = makeButton(this, "ButtonClose", QStringLiteral("Zavřít"));
  connect(ButtonClose, &QPushButton::clicked, this, &TFormVerify::reject);

  auto *driveRow = new QHBoxLayout;
  driveRow->addWidget(new QLabel(QStringLiteral("Jednotka:"), this));
  driveRow->addWidget(ComboBoxDrive, 1);
  driveRow->addWidget(ButtonVerify);
  driveRow->addWidget(ButtonResume);
  driveRow->addWidget(ButtonCancel);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(ButtonSave);
  buttons->addStretch();
  buttons->addWidget(ButtonClose);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(driveRow);
  layout->addWidget(LabelProgress);
  layout->addWidget(LabelResume);
  layout->addWidget(Report, 1);
  layout->addLayout(buttons);

  m_runner = std::make_unique<ui::BackgroundRunner>(nullptr, std::chrono::milliseconds(kProgressIntervalMs));
  connect(m_runner.get(), &ui::BackgroundRunner::progressed, this, &TFormVerify::showProgress);
  // A finished job brings no error, so a null exception pointer stands for success; failed hands
  // over its own.
  connect(m_runner.get(), &ui::BackgroundRunner::finished, this, [this] { verifyFinished(nullptr); });
  connect(m_runner.get(), &ui::BackgroundRunner::failed, this, &TFormVerify::verifyFinished);
  setRunningLook(false);
}

// Defined here, where BackgroundRunner is a complete type; the header only declares it, and a
// unique_ptr cannot delete an incomplete type.
TFormVerify::~TFormVerify() = default;

bool TFormVerify::verifying() const { return m_runner->running(); }

void TFormVerify::openFor(const std::string &catalogName, const QString &driveText) {
  if (verifying()) return;
  // Findings of another catalog must not stay under the new title. The same catalog opened again
  // keeps its report, which can still be saved.
  if (catalogName != m_catalogName) {
    m_report = {};
    m_model->setReport(nullptr);
    Report->summary->clear();
    LabelProgress->clear();
  }
  m_catalogName = catalogName;
  setWindowTitle(QStringLiteral("Ověření disku %1").arg(ui::decodeForDisplay(catalogName)));
  if (!driveText.isEmpty()) {
    // A folder that is not in the list gives -1, which clears the selection; its text is then put
    // into the edit field by hand.
    const int item = ComboBoxDrive->findText(driveText);
    ComboBoxDrive->setCurrentIndex(item);
    if (item < 0) ComboBoxDrive->setEditText(driveText);
  }
  // Comes after the name is set and an old report dropped, as the offer depends on both.
  showResumeOffer();
  setRunningLook(false);
}

// A stopped verify of this catalog is offered to be continued, saying when it stopped and how
// far it came.
void TFormVerify::showResumeOffer() {
  std::optional<catalog::VerifyState> state;
  QString text;
  try {
    state = catalog::readVerifyState(m_catalogName);
  } catch (const std::exception &e) {
    // The label then shows why the state could not be read; state stays empty, so nothing below
    // replaces the text and "Pokračovat" is disabled.
    text = QString::fromUtf8(e.what());
  }
  const bool stopped = state && !state->complete;
  if (stopped)
    text = QStringLiteral("Ověřování z %1 bylo přerušeno po %2 souborech. „Pokračovat“ přečte jen zbylé.")
               .arg(utf8(catalog::shownVerifyTime(state->saved)))
               .arg(state->checked.size());
  else if (state && m_report.findings.empty())  // a report shown says it better
    text = QStringLiteral("Naposledy ověřeno: %1").arg(utf8(catalog::lastVerifyLine(state)));
  LabelResume->setText(text);
  LabelResume->setVisible(!text.isEmpty());
  // Only enabled or disabled here; whether the button is seen at all is up to setRunningLook.
  ButtonResume->setEnabled(stopped);
}

void TFormVerify::ButtonVerifyClick() { start(false); }

void TFormVerify::ButtonResumeClick() { start(true); }

void TFormVerify::start(bool resume) {
  if (verifying() || m_catalogName.empty()) return;
  if (ComboBoxDrive->currentText().isEmpty()) {
    ui::showInformationBox(this, QStringLiteral("Zvolte jednotku nebo složku, kterou ověřit."));
    return;
  }
  // Worked out before the job starts, because widgets may be read only on this thread.
  const std::string root = ui::driveRootOf(ComboBoxDrive->currentText());
  // Each run gets a report of its own: m_report stays on the screen untouched by the other thread,
  // and remains there if the run fails.
  m_running = std::make_shared<catalog::VerifyReport>();
  m_closeRequested = false;
  LabelProgress->clear();
  m_progress = std::make_shared<ui::ScanProgress>();
  // The job captures copies and shared pointers but not the dialog, so it touches none of its
  // members.
  m_runner->start([name = m_catalogName, root, resume, out = m_running,
                   progress = m_progress](ui::JobControl &control) {
    progress->run(
        [&](platform::WalkObserver *walk, catalog::HashObserver *hash) {
          *out = catalog::verifyDisc(name, root, catalog::defaultHashThreads(), walk, hash, resume);
          return out->complete;
        },
        control);
    return std::any();
  });
  setRunningLook(true);
  // Has to follow the start, since showProgress does nothing unless a verify runs; it fills the
  // label without waiting for the first progress signal.
  showProgress();
}

// The buttons do not change back here but in verifyFinished, once the job has ended.
void TFormVerify::ButtonCancelClick() { m_runner->stop(); }

void TFormVerify::reject() {
  if (!verifying()) {
    QDialog::reject();
    return;
  }
  // Set before the stop, so that verifyFinished finds it however soon the end comes.
  m_closeRequested = true;
  m_runner->stop();
}

void TFormVerify::showProgress() {
  // The label is shared with the verdict that showReport writes, and a late progress signal would
  // overwrite it.
  if (!verifying()) return;
  const ui::ScanProgress::Snapshot progress = m_progress->snapshot();
  const QString text =
      progress.hashing ? QString::fromStdString(catalog::hashProgressText(progress.bytesRead, progress.bytesTotal,
                                                                          progress.hashingSeconds))
                       : QStringLiteral("Načteno položek: %1").arg(progress.entries);
  if (LabelProgress->text() != text) LabelProgress->setText(text);
}

void TFormVerify::verifyFinished(const std::exception_ptr &error) {
  // Rethrowing inside runGuarded lets a failure of the job be handled like one thrown on this
  // thread; the result tells the two cases apart.
  const bool noError = ui::runGuarded(this, [&] {
    if (error) std::rethrow_exception(error);
  });
  if (noError) {
    // The model may already point to m_report, so its content changes under the old rows;
    // showReport must follow at once to reset them.
    m_report = std::move(*m_running);
    showReport();
  }
  // After the report is in place, because the save button is enabled by its findings.
  setRunningLook(false);
  // Reads the saved state again, so a verify just stopped can be offered for continuing.
  showResumeOffer();
  // Sent after a failure too, and before the window closes.
  emit verifyEnded();
  if (m_closeRequested) QDialog::reject();
}

void TFormVerify::showReport() {
  QStringList summary;
  summary << utf8(catalog::verifyCountsText(m_report.counts));
  if (!m_report.complete) summary << QStringLiteral("Ověřování zrušeno; souhrn jen přečtených souborů.");
  if (m_report.resumed) summary << QStringLiteral("Navázáno na přerušené ověřování.");
  if (!m_report.stateError.empty())
    summary << QStringLiteral("Stav ověření nebyl uložen: %1").arg(utf8(m_report.stateError));
  Report->summary->setText(summary.join('\n'));
  LabelProgress->setText(m_report.allGood() ? QStringLiteral("Disk je v pořádku.")
                                            : QStringLiteral("Disk se od katalogu liší."));
  // The address is the same after each verify; it is the reset within setReport that makes the
  // list read the new findings.
  m_model->setReport(&m_report);
  Report->list->resizeColumnsToContents();
  // Long paths would push the other columns out: the path takes at most about 40 characters.
  const int widest = Report->list->fontMetrics().averageCharWidth() * 40;
  // With an average character 7 pixels wide the limit is 280: a column of 500 is cut to 280, one
  // of 120 stays.
  Report->list->setColumnWidth(VerifyTableModel::kPath,
                               std::min(Report->list->columnWidth(VerifyTableModel::kPath), widest));
  Report->showAllKinds();
}

void TFormVerify::setRunningLook(bool running) {
  ComboBoxDrive->setEnabled(!running);
  ButtonVerify->setVisible(!running);
  ButtonResume->setVisible(!running);
  ButtonCancel->setVisible(running);
  // A report without findings has no rows to write, so there is nothing to save.
  ButtonSave->setEnabled(!running && !m_report.findings.empty());
}

void TFormVerify::saveReport(const std::string &path) const {
  // The whole m_report is written, whatever filter or order the list has at the moment.
  catalog::replaceOutputTextFile(path, [&](platform::TextWriter &out) {
    catalog::writeVerifyCsv(m_report, [&](const std::string &line) { out.writeLine(line); });
  });
}

void TFormVerify::ButtonSaveClick() {
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("Uložit zprávu"), ui::decodeForDisplay(m_catalogName) + QStringLiteral(" - ověření.csv"),
      QStringLiteral("CSV (*.csv)"));
  // The path is empty when the file dialog was cancelled; otherwise it is turned into the file
  // system's bytes, as saveReport expects.
  if (!path.isEmpty()) saveReport(QFile::encodeName(path).toStdString());
}
