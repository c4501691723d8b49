// Work done off the user-interface thread, told back to that thread as signals: progress, a
// question for the user, the result, a failure. The windows' scans, updates, shelf searches and
// duplicate runs all go through it.
#pragma once

#include <QObject>

#include <any>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class QTimer;

namespace ui {

// What the work sees of its runner; called on the work's thread.
class JobControl {
 public:
  // The user asked to stop: the work ends at its next convenient point.
  virtual bool stopRequested() const = 0;
  // There is news to show: `progressed` follows on the runner's thread, at most once an interval
  // (the first an interval after the start), and never lost (the last news of a quiet spell comes
  // at the interval's end).
  virtual void reportProgress() = 0;
  // Asks the user through `question(kind)` and waits for answer(); false when the runner was
  // stopped or is being destroyed meanwhile.
  virtual bool askUser(int kind) = 0;

 protected:
  ~JobControl() = default;
};

// Runs one piece of work at a time on a thread of its own. Every signal is emitted on the thread
// the runner lives on, so handlers may touch widgets. Destroying a runner stops its work and
// waits for it; no signal follows then. The program's end (aboutToQuit) stops the work and ends
// it as finish() does.
class BackgroundRunner : public QObject, private JobControl {
  Q_OBJECT

 public:
  // Returns the result, or throws; an exception reaches `failed`.
  using Work = std::function<std::any(JobControl &control)>;

  explicit BackgroundRunner(QObject *parent = nullptr, std::chrono::milliseconds progressInterval = std::chrono::milliseconds(100));
  ~BackgroundRunner() override;
  BackgroundRunner(const BackgroundRunner &) = delete;
  BackgroundRunner &operator=(const BackgroundRunner &) = delete;

  // Starts `work`; none may be running. `onStop`, when given, is called by stop() on this thread,
  // for work that waits on something of its own.
  void start(Work work, std::function<void()> onStop = {});
  // Asks the work to stop and answers a waiting question "no"; returns at once.
  void stop();
  // The user's answer to the last `question`.
  void answer(bool reply);
  // From start() until the end signal has been emitted.
  bool running() const { return m_running; }
  // Blocks until the work has ended, then emits its end signal at once (a window that closes;
  // tests). A question it asks meanwhile is answered "no".
  void finish();

 signals:
  void progressed();
  void question(int kind);
  void finished(const std::any &result);
  void failed(const std::exception_ptr &error);

 private:
  bool stopRequested() const override { return m_stop.load(std::memory_order_relaxed); }
  void reportProgress() override;
  bool askUser(int kind) override;

  void run(const Work &work, unsigned generation);
  // On this thread: the news, the question and the end, each for the run it was posted by.
  void deliverProgress(unsigned generation);
  void emitProgress();
  void deliverEnd(unsigned generation);

  std::chrono::milliseconds m_interval;
  std::chrono::steady_clock::time_point m_lastProgress;  // this thread only
  QTimer *m_deferred = nullptr;  // the news that came too soon after the last
  std::function<void()> m_onStop;
  unsigned m_generation = 0;  // counts the runs; posted events of an earlier run are dropped
  bool m_running = false;

  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_progressPosted{false};
  std::mutex m_lock;  // guards the answer and the outcome
  std::condition_variable m_answered;
  std::optional<bool> m_answer;
  bool m_declineQuestions = false;
  std::any m_result;
  std::exception_ptr m_error;
  std::thread m_thread;
};

}  // namespace ui
