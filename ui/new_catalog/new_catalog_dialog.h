// The new-catalog dialog: names a catalog, picks a drive and reads the drive into a catalog file.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <any>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "catalog/catalog_update.h"
#include "ui/controls/background_runner.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QShowEvent;

namespace ui {
class ScanProgress;
class UpdateJob;
}

class TFormCD : public QDialog {
  Q_OBJECT

 public:
  explicit TFormCD(QWidget *parent = nullptr);
  ~TFormCD() override;  // a scan still running is cancelled and waited for

  // Fills the drive list from the drive table, each item with its mount point as its tooltip,
  // and "Jiná složka ..." last; runs once, from the constructor.
  void FormCreate();
  // The drive field's text changed: its tooltip shows the mount point or folder it names.
  void ComboBox1Change(const QString &text);
  // An item was picked: "Jiná složka ..." opens the folder chooser; the chosen folder's path
  // becomes the field's text, and a cancel gives the field back its text before.
  void ComboBox1Select(int index);
  // Shows the input look; runs at every opening, not on returning from the error box.
  void FormActivate();
  // "Proveď": checks the name ("Invalid filename" in the error box, the input look stays), then
  // starts reading the chosen drive or folder into the catalog named in Edit1 off this thread
  // and shows the scanning look. The dialog answers meanwhile; when the scan has written the
  // catalog, the dialog closes. On an input/output error the error box is shown, and the input look comes
  // back with the typed texts, the focus on the name.
  void Button1Click();
  // "Zrušit": stops the scan; nothing is replaced, and the input look comes back.
  void Button2Click();
  // The window's close box (and Escape): during a scan, cancels it and closes once it has stopped.
  void reject() override;

  bool scanning() const;
  // Puts a drive's letter or a folder's path into the drive field, as though typed.
  void setDriveText(const QString &text);

  // The update look: the name is the catalog's and cannot be edited, the description and the
  // owner start as its header has them. "Proveď" then runs the update job: it reads the drive,
  // compares it with the catalog and replaces it, keeping the previous version (an empty scan
  // over a catalog with entries asks first, "Ne" by default). When the dialog closes, it takes the
  // new-catalog look again, with the texts it had before, and tells `updateClosed`.
  void setUpdateLook(const std::string &name, const std::string &description, const std::string &owner);
  void setNewLook();
  bool updating() const { return m_updating; }
  // The name (as bytes) of the catalog that the last successful scan wrote.
  const std::string &readCatalogName() const { return m_readCatalog; }

  // Controls, under the names of the design.
  QLabel *Label1 = nullptr;
  QLineEdit *Edit1 = nullptr;  // catalog name
  QLabel *Label2 = nullptr;
  QLineEdit *Edit2 = nullptr;  // description
  QLabel *Label3 = nullptr;
  QLineEdit *Edit3 = nullptr;  // owner
  QLabel *Label4 = nullptr;
  QComboBox *ComboBox1 = nullptr;  // drive: the first character counts, or a folder's path
  QCheckBox *CheckBox1 = nullptr;  // "Kontrolní součty (SHA-256)"
  QCheckBox *CheckBox2 = nullptr;  // "Obsah archivů"
  QPushButton *Button1 = nullptr;
  QLabel *Label5 = nullptr;        // the wait text
  QLabel *Label6 = nullptr;        // the progress line below it, while scanning
  QPushButton *Button2 = nullptr;  // "Zrušit", while scanning

 signals:
  // The update look has closed: the changes of the update that ended it, nullptr when none did
  // (cancelled, refused, or closed before "Proveď").
  void updateClosed(const std::string &catalogName, const std::shared_ptr<catalog::UpdateOutcome> &outcome);

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void createControls();
  void createScanningControls();
  void keepDriveLetterInSight();
  // Input look (inputs shown, wait text hidden) or scanning look (the wait text, the progress
  // line and "Zrušit").
  void setScanningLook(bool scanning);
  void showProgress();
  // Once the scan has ended: `error` when it failed, else `complete` when it wrote the catalog.
  void scanEnded(bool complete, const std::exception_ptr &error);

  // Whether the update may read `root`: its volume is the one the catalog's card knows, or the
  // user says to read the other disc all the same (`otherDisc` then true).
  bool mayUpdateFrom(const std::string &root, bool &otherDisc);
  void createUpdateJob();
  void updateEnded(const std::shared_ptr<catalog::UpdateOutcome> &outcome);
  // Opens the question over the dialog; its answer goes to the update, which waits for it.
  void confirmEmptyScan();

  std::shared_ptr<ui::ScanProgress> m_progress;  // of the scan in progress, or the last one
  bool m_updating = false;
  std::string m_updateName;                            // the catalog being updated, as bytes
  QString m_newLookTexts[3];                           // the name, description and owner of the new-catalog look
  std::shared_ptr<catalog::UpdateOutcome> m_updateOutcome;  // of the update that ended the update look
  ui::UpdateJob *m_update = nullptr;
  QPointer<QMessageBox> m_question;  // the empty scan's, while open
  std::string m_scanName;                              // the name it writes
  std::string m_readCatalog;
  QString m_driveText;            // the drive field's text before "Jiná složka ..." was picked
  bool m_closeRequested = false;  // closed during the scan: close once it has stopped
  // Last: destroyed first, stopping a scan before what it writes into goes.
  std::unique_ptr<ui::BackgroundRunner> m_runner;
};

// The single instance, created at start-up after the main window.
extern TFormCD *FormCD;
