// The run of a duplicate search: in the background runner while the window answers, its progress
// shown as each catalog's read ends, its result taken at the end.
#include <QLabel>
#include <QPushButton>

#include "ui/controls/background_runner.h"
#include "ui/controls/error_box.h"
#include "ui/duplicates/duplicates_window.h"

void TFormDupes::createRunner() {
  m_runner = std::make_unique<ui::BackgroundRunner>();
  connect(m_runner.get(), &ui::BackgroundRunner::progressed, this, &TFormDupes::showRunProgress);
  connect(m_runner.get(), &ui::BackgroundRunner::finished, this, &TFormDupes::endRun);
  // Out of memory, say: the box tells it, and the window is ready for another run.
  connect(m_runner.get(), &ui::BackgroundRunner::failed, this, [this](const std::exception_ptr &error) {
    ButtonFind->setText(QString::fromUtf8("Najdi"));
    LabelProgress->clear();
    ui::runGuarded(this, [&] { std::rethrow_exception(error); });
  });
}

bool TFormDupes::running() const { return m_runner->running(); }

void TFormDupes::startRun() {
  const catalog::DuplicateQuery runQuery = query();  // a bad minimum size ends here, with the box
  m_runScope = chosenCatalogs();
  m_progress = std::make_shared<catalog::DuplicateProgress>();
  ButtonFind->setText(QString::fromUtf8("Zastav"));
  LabelProgress->setText(QString::fromUtf8("Porovnávám ..."));
  m_runner->start(
      [progress = m_progress, scope = m_runScope, runQuery](ui::JobControl &control) {
        progress->readDone = [&control] { control.reportProgress(); };
        return std::any(std::make_shared<catalog::DuplicateResult>(catalog::findDuplicates(scope, runQuery, progress.get())));
      },
      [progress = m_progress] { progress->stop = true; });
}

void TFormDupes::showRunProgress() {
  // Each catalog is read twice: once to count the keys, once to collect the copies.
  const std::size_t reads = m_progress->readsDone;
  const std::size_t total = 2 * m_runScope.size();
  LabelProgress->setText(QString::fromUtf8("Porovnávám ... %1 %").arg(total == 0 ? 100 : reads * 100 / total));
}

void TFormDupes::endRun(const std::any &result) {
  m_result = std::make_unique<catalog::DuplicateResult>(
      std::move(*std::any_cast<std::shared_ptr<catalog::DuplicateResult>>(result)));
  m_scope = std::move(m_runScope);
  ButtonFind->setText(QString::fromUtf8("Najdi"));
  LabelProgress->clear();
  showResult();
}

void TFormDupes::waitForRun() { m_runner->finish(); }
