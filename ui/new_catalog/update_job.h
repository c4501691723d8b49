// Reading a disc anew into an existing catalog, in the background: the scan, the comparison with
// the catalog, and the replacement that keeps the version before as its backup.
#pragma once

#include <QObject>

#include <exception>
#include <memory>
#include <string>

#include "catalog/catalog_update.h"
#include "ui/new_catalog/scan_progress.h"

namespace ui {

class BackgroundRunner;

class UpdateJob : public QObject {
  Q_OBJECT

 public:
  explicit UpdateJob(QObject *parent = nullptr);
  ~UpdateJob() override;  // stops an update and waits for it: the catalog stays as it was

  // Reads `root` (a native path; empty for a drive with no root) into the catalog `name` (bytes),
  // with the new header texts; none may be running. `otherDisc` reads it also when its volume is
  // not the one the catalog's card knows.
  void start(const std::string &name, const std::string &description, const std::string &owner,
             const std::string &root, bool otherDisc = false);
  // Asks the update to stop; the catalog stays as it was. `ended` follows.
  void stop();
  bool running() const;
  ScanProgress::Snapshot progress() const;
  // The user's answer to `emptyScanQuestion`.
  void answerEmptyScan(bool replace);

 signals:
  void progressed();
  // The drive is empty while the catalog has entries: replace it with an empty one? The
  // update waits for answerEmptyScan; a stop answers "no".
  void emptyScanQuestion();
  // The update has ended: the changes when it replaced the catalog or found nothing to change,
  // nullptr when it was stopped or the empty scan refused.
  void ended(const std::shared_ptr<catalog::UpdateOutcome> &outcome);
  void failed(const std::exception_ptr &error);

 private:
  std::shared_ptr<ScanProgress> m_progress = std::make_shared<ScanProgress>();
  std::unique_ptr<BackgroundRunner> m_runner;  // last: destroyed first
};

}  // namespace ui
