/*
 * Runs a catalog update in a background runner and turns the runner's signals into the job's own.
 * start() hands over a task that scans under a ScanProgress and returns its outcome wrapped in
 * std::any, which is unwrapped again for `ended`. If the scan turns out empty, the task asks
 * through the control, and answerEmptyScan() passes the reply to the runner.
 */
#include "ui/new_catalog/update_job.h"

#include <any>
#include <optional>
#include <utility>

#include "catalog/checksum_scan.h"
#include "ui/controls/background_runner.h"

namespace ui {

namespace {

constexpr int kEmptyScanQuestion = 1;
constexpr std::chrono::milliseconds kProgressInterval(100);

}  // namespace

UpdateJob::UpdateJob(QObject *parent)
    : QObject(parent), m_runner(std::make_unique<BackgroundRunner>(nullptr, kProgressInterval)) {
  connect(m_runner.get(), &BackgroundRunner::progressed, this, &UpdateJob::progressed);
  connect(m_runner.get(), &BackgroundRunner::question, this, &UpdateJob::emptyScanQuestion);
  connect(m_runner.get(), &BackgroundRunner::finished, this, [this](const std::any &result) {
    // The cast needs exactly the type the task in start() wraps; a null pointer passes, but
    // another type would throw std::bad_any_cast.
    emit ended(std::any_cast<std::shared_ptr<catalog::UpdateOutcome>>(result));
  });
  connect(m_runner.get(), &BackgroundRunner::failed, this, &UpdateJob::failed);
}

UpdateJob::~UpdateJob() = default;

void UpdateJob::start(const std::string &name, const std::string &description, const std::string &owner,
                      const std::string &root, bool otherDisc) {
  // A new object for each run, so progress() starts from zero; the task shares ownership of it and
  // copies the texts, since it outlives this call.
  m_progress = std::make_shared<ScanProgress>();
  m_runner->start([progress = m_progress, name, description, owner, root, otherDisc](JobControl &control) {
    std::shared_ptr<catalog::UpdateOutcome> outcome;
    progress->run(
        [&](platform::WalkObserver *walk, catalog::HashObserver *hash) {
          // A catalog with checksums keeps them: the new and changed files are read for theirs.
          catalog::ChecksumUpdate wanted;
          wanted.threads = catalog::defaultHashThreads();
          wanted.otherDisc = otherDisc;
          bool hashingCancelled = false;
          std::optional<catalog::UpdateOutcome> updated = catalog::updateCatalogWithChecksums(
              name, description, owner, root, wanted, walk, hash,
              [&control] { return control.askUser(kEmptyScanQuestion); }, hashingCancelled);
          // Without a value the outcome stays null, which makes the scan report false and `ended`
          // carry nullptr.
          if (updated) outcome = std::make_shared<catalog::UpdateOutcome>(std::move(*updated));
          return outcome != nullptr;
        },
        control);
    return std::any(outcome);
  });
}

void UpdateJob::stop() { m_runner->stop(); }

bool UpdateJob::running() const { return m_runner->running(); }

ScanProgress::Snapshot UpdateJob::progress() const { return m_progress->snapshot(); }

void UpdateJob::answerEmptyScan(bool replace) { m_runner->answer(replace); }

}  // namespace ui
