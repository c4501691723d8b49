// The run of a duplicate search: on a thread of its own while the window answers, its progress
// shown from a timer, its result taken once the thread has ended.
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "ui/duplicates/duplicates_window.h"

namespace {

constexpr int kPollInterval = 100;  // ms: the progress line needs no more

}  // namespace

void TFormDupes::startRun() {
  const catalog::DuplicateQuery runQuery = query();  // a bad minimum size ends here, with the box
  m_runScope = chosenCatalogs();
  m_progress.stop = false;
  m_progress.readsDone = 0;
  m_finished = false;
  m_running.reset();
  ButtonFind->setText(QString::fromUtf8("Zastav"));
  LabelProgress->setText(QString::fromUtf8("Porovnávám ..."));
  m_worker = std::thread([this, runQuery] {
    auto result =
        std::make_unique<catalog::DuplicateResult>(catalog::findDuplicates(m_runScope, runQuery, &m_progress));
    m_running = std::move(result);
    m_finished.store(true, std::memory_order_release);
  });
  if (m_timer == nullptr) {
    m_timer = new QTimer(this);
    m_timer->setInterval(kPollInterval);
    connect(m_timer, &QTimer::timeout, this, &TFormDupes::pollRun);
  }
  m_timer->start();
}

void TFormDupes::pollRun() {
  if (m_finished.load(std::memory_order_acquire)) {
    endRun();
    return;
  }
  // Each catalog is read twice: once to count the keys, once to collect the copies.
  const std::size_t reads = m_progress.readsDone;
  const std::size_t total = 2 * m_runScope.size();
  LabelProgress->setText(QString::fromUtf8("Porovnávám ... %1 %").arg(total == 0 ? 100 : reads * 100 / total));
}

void TFormDupes::endRun() {
  m_timer->stop();
  m_worker.join();
  m_result = std::move(m_running);
  m_scope = std::move(m_runScope);
  ButtonFind->setText(QString::fromUtf8("Najdi"));
  LabelProgress->clear();
  showResult();
}

void TFormDupes::waitForRun() {
  if (!running()) return;
  while (!m_finished.load(std::memory_order_acquire)) std::this_thread::yield();
  endRun();
}
