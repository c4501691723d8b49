// The verify window: reads a disc again against its catalog's checksums, off this thread, with
// a progress line and "Zrušit", then shows the report (summary, filter by kind, sort, CSV) and
// offers to continue a verify that was stopped.
#pragma once

#include <QDialog>

#include <exception>
#include <memory>
#include <string>

#include "catalog/disc_verify.h"

class QComboBox;
class QLabel;
class QPushButton;
class VerifyTableModel;

namespace ui {
class BackgroundRunner;
class ReportTable;
class ScanProgress;
}  // namespace ui

class TFormVerify : public QDialog {
  Q_OBJECT

 public:
  explicit TFormVerify(QWidget *parent = nullptr);
  ~TFormVerify() override;  // a verify still running is cancelled and waited for

  // Shows the window for the catalog `catalogName` (bytes), the drive field holding
  // `driveText` (a letter or a folder; empty: none chosen yet). Ignored while a verify runs.
  void openFor(const std::string &catalogName, const QString &driveText = {});
  const std::string &catalogName() const { return m_catalogName; }
  bool verifying() const;

  // "Ověřit" (all files) and "Pokračovat" (a stopped verify, only the files it had not read).
  void ButtonVerifyClick();
  void ButtonResumeClick();
  // "Zrušit": stops the verify; what it read stays, to be continued.
  void ButtonCancelClick();
  // "Uložit zprávu ...": asks where, then saveReport.
  void ButtonSaveClick();
  // Writes the report as CSV (UTF-8, RFC 4180) to `path` (bytes). Throws platform::IoError.
  void saveReport(const std::string &path) const;
  // During a verify the close box cancels it, and the window closes once it has stopped.
  void reject() override;

  const catalog::VerifyReport &report() const { return m_report; }

  QComboBox *ComboBoxDrive = nullptr;
  QPushButton *ButtonVerify = nullptr;
  QPushButton *ButtonResume = nullptr;
  QPushButton *ButtonCancel = nullptr;
  QLabel *LabelProgress = nullptr;
  QLabel *LabelResume = nullptr;
  ui::ReportTable *Report = nullptr;
  QPushButton *ButtonSave = nullptr;
  QPushButton *ButtonClose = nullptr;

 signals:
  // A verify has ended and its report is shown.
  void verifyEnded();

 private:
  void start(bool resume);
  void showProgress();
  void verifyFinished(const std::exception_ptr &error);
  void showResumeOffer();
  void showReport();
  void setRunningLook(bool running);

  std::string m_catalogName;
  QString m_driveText;  // the drive field's text before "Jiná složka ..." was picked
  catalog::VerifyReport m_report;
  std::shared_ptr<catalog::VerifyReport> m_running;  // written by the runner's thread
  std::shared_ptr<ui::ScanProgress> m_progress;
  bool m_closeRequested = false;
  VerifyTableModel *m_model = nullptr;
  // Last: destroyed first, stopping a verify before what it writes into goes.
  std::unique_ptr<ui::BackgroundRunner> m_runner;
};
