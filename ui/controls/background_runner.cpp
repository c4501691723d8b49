#include "ui/controls/background_runner.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

namespace ui {

BackgroundRunner::BackgroundRunner(QObject *parent, std::chrono::milliseconds progressInterval)
    : QObject(parent), m_interval(progressInterval), m_deferred(new QTimer(this)) {
  m_deferred->setSingleShot(true);
  connect(m_deferred, &QTimer::timeout, this, &BackgroundRunner::emitProgress);
  // The program's end stops the work and waits for it: nothing runs past the event loop, and a
  // question still open is answered "no".
  if (QCoreApplication *app = QCoreApplication::instance())
    connect(app, &QCoreApplication::aboutToQuit, this, [this] {
      stop();
      finish();
    });
}

BackgroundRunner::~BackgroundRunner() {
  stop();
  {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_declineQuestions = true;
  }
  m_answered.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

void BackgroundRunner::start(Work work, std::function<void()> onStop) {
  if (m_thread.joinable()) m_thread.join();  // a run whose end was delivered by finish()
  m_onStop = std::move(onStop);
  m_stop = false;
  m_progressPosted = false;
  m_declineQuestions = false;
  m_answer.reset();
  m_result.reset();
  m_error = nullptr;
  m_running = true;
  // The first news comes an interval after the start, as every later one: the window shows its
  // starting state meanwhile, and a fast start is not shown for nothing.
  m_lastProgress = std::chrono::steady_clock::now();
  m_thread = std::thread([this, work = std::move(work), generation = ++m_generation] { run(work, generation); });
}

void BackgroundRunner::run(const Work &work, unsigned generation) {
  std::any result;
  std::exception_ptr error;
  try {
    result = work(*this);
  } catch (...) {
    error = std::current_exception();
  }
  {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_result = std::move(result);
    m_error = error;
  }
  QMetaObject::invokeMethod(this, [this, generation] { deliverEnd(generation); }, Qt::QueuedConnection);
}

void BackgroundRunner::stop() {
  if (!m_running) return;
  {
    // Under the lock, so that a question's wait cannot miss it.
    const std::lock_guard<std::mutex> lock(m_lock);
    m_stop = true;
  }
  m_answered.notify_all();
  if (m_onStop) m_onStop();
}

void BackgroundRunner::answer(bool reply) {
  {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_answer = reply;
  }
  m_answered.notify_all();
}

void BackgroundRunner::finish() {
  if (!m_running) return;
  {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_declineQuestions = true;
  }
  m_answered.notify_all();
  deliverEnd(m_generation);
}

void BackgroundRunner::reportProgress() {
  // One posted event at a time: news that comes meanwhile is shown by that event.
  if (m_progressPosted.exchange(true)) return;
  const unsigned generation = m_generation;
  QMetaObject::invokeMethod(this, [this, generation] { deliverProgress(generation); }, Qt::QueuedConnection);
}

bool BackgroundRunner::askUser(int kind) {
  const unsigned generation = m_generation;
  std::unique_lock<std::mutex> lock(m_lock);
  m_answer.reset();
  if (m_declineQuestions || stopRequested()) return false;
  QMetaObject::invokeMethod(
      this, [this, generation, kind] {
        if (generation == m_generation && m_running) emit question(kind);
      },
      Qt::QueuedConnection);
  m_answered.wait(lock, [this] { return m_answer.has_value() || m_declineQuestions || stopRequested(); });
  return m_answer.value_or(false) && !stopRequested();
}

void BackgroundRunner::deliverProgress(unsigned generation) {
  if (generation != m_generation || !m_running) return;
  const auto due = m_lastProgress + m_interval;
  const auto now = std::chrono::steady_clock::now();
  if (now >= due) {
    emitProgress();
    return;
  }
  m_deferred->start(std::chrono::ceil<std::chrono::milliseconds>(due - now));
}

void BackgroundRunner::emitProgress() {
  if (!m_running) return;
  m_lastProgress = std::chrono::steady_clock::now();
  // Cleared first: news while the handler runs posts the next event.
  m_progressPosted = false;
  emit progressed();
}

void BackgroundRunner::deliverEnd(unsigned generation) {
  if (generation != m_generation || !m_running) return;
  if (m_thread.joinable()) m_thread.join();
  m_deferred->stop();
  m_running = false;
  m_onStop = nullptr;
  std::any result;
  std::exception_ptr error;
  {
    const std::lock_guard<std::mutex> lock(m_lock);
    result = std::move(m_result);
    error = std::exchange(m_error, nullptr);
  }
  if (error)
    emit failed(error);
  else
    emit finished(result);
}

}  // namespace ui
