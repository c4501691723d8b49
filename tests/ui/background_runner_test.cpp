// The background runner: the result, a failure, the news, a question and a stop reach the
// runner's thread as signals, in the order the work made them; nothing of a run ended comes after.
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <any>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "platform/io_error.h"
#include "ui/controls/background_runner.h"

namespace {

using namespace std::chrono_literals;

// A door the work waits at until the test opens it.
class Gate {
 public:
  void open() {
    {
      const std::lock_guard<std::mutex> lock(m_lock);
      m_open = true;
    }
    m_opened.notify_all();
  }
  void pass() {
    std::unique_lock<std::mutex> lock(m_lock);
    m_opened.wait(lock, [this] { return m_open; });
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_opened;
  bool m_open = false;
};

}  // namespace

class BackgroundRunnerTest : public QObject {
  Q_OBJECT

 private slots:
  void resultComesOnTheRunnersThread() {
    ui::BackgroundRunner runner;
    QThread *seenOn = nullptr;
    int result = 0;
    connect(&runner, &ui::BackgroundRunner::finished, this, [&](const std::any &value) {
      seenOn = QThread::currentThread();
      result = std::any_cast<int>(value);
    });
    QThread *workOn = nullptr;
    runner.start([&](ui::JobControl &) {
      workOn = QThread::currentThread();
      return std::any(42);
    });
    QVERIFY(runner.running());
    QTRY_VERIFY(!runner.running());
    QCOMPARE(result, 42);
    QCOMPARE(seenOn, QThread::currentThread());
    QVERIFY(workOn != QThread::currentThread());
  }

  void failureCarriesTheError() {
    ui::BackgroundRunner runner;
    QSignalSpy finished(&runner, &ui::BackgroundRunner::finished);
    QString message;
    connect(&runner, &ui::BackgroundRunner::failed, this, [&](const std::exception_ptr &error) {
      try {
        std::rethrow_exception(error);
      } catch (const platform::IoError &e) {
        message = QString::fromUtf8(e.what());
      }
    });
    runner.start([](ui::JobControl &) -> std::any { throw platform::IoError::withMessage(5, "Disk full."); });
    QTRY_VERIFY(!runner.running());
    QCOMPARE(message, QString("Disk full."));
    QCOMPARE(finished.count(), 0);
  }

  // News made faster than the interval is gathered, and the last of it is shown although the
  // work says nothing more for a long while.
  void lastNewsOfAQuietSpellArrives() {
    ui::BackgroundRunner runner(nullptr, 50ms);
    std::atomic<int> made{0};
    int shown = 0;
    connect(&runner, &ui::BackgroundRunner::progressed, this, [&] { shown = made.load(); });
    auto firstShown = std::make_shared<Gate>(), quiet = std::make_shared<Gate>();
    runner.start([&made, firstShown, quiet](ui::JobControl &control) {
      made = 1;
      control.reportProgress();
      firstShown->pass();
      // The rest comes well within the interval after the first was shown.
      for (int i = 2; i <= 1000; ++i) {
        made = i;
        control.reportProgress();
      }
      quiet->pass();
      return std::any();
    });
    QTRY_COMPARE(shown, 1);
    firstShown->open();
    QTRY_COMPARE(shown, 1000);
    QVERIFY(runner.running());
    quiet->open();
    QTRY_VERIFY(!runner.running());
  }

  void questionIsAnswered_data() {
    QTest::addColumn<bool>("reply");
    QTest::newRow("Ano") << true;
    QTest::newRow("Ne") << false;
  }
  void questionIsAnswered() {
    QFETCH(bool, reply);
    ui::BackgroundRunner runner;
    int asked = 0;
    connect(&runner, &ui::BackgroundRunner::question, this, [&](int kind) {
      asked = kind;
      runner.answer(reply);
    });
    bool got = !reply;
    runner.start([&got](ui::JobControl &control) {
      got = control.askUser(7);
      return std::any();
    });
    QTRY_VERIFY(!runner.running());
    QCOMPARE(asked, 7);
    QCOMPARE(got, reply);
  }

  // A stop, or the runner's end, while a question waits for its answer says "no" to the work.
  void stopOrEndWhileAskingSaysNo_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("stop") << "stop";
    QTest::newRow("finish") << "finish";
    QTest::newRow("destroy") << "destroy";
  }
  void stopOrEndWhileAskingSaysNo() {
    QFETCH(QString, how);
    auto runner = std::make_unique<ui::BackgroundRunner>();
    auto replies = std::make_shared<std::atomic<int>>(-1);
    bool asked = false;
    connect(runner.get(), &ui::BackgroundRunner::question, this, [&] { asked = true; });
    runner->start([replies](ui::JobControl &control) {
      *replies = control.askUser(1) ? 1 : 0;
      return std::any();
    });
    QTRY_VERIFY(asked);
    if (how == "stop") {
      runner->stop();
      QTRY_VERIFY(!runner->running());
    } else if (how == "finish") {
      runner->finish();
      QVERIFY(!runner->running());
    } else {
      runner.reset();
    }
    QCOMPARE(replies->load(), 0);
  }

  void stopReachesTheWorkAndItsOwnWait() {
    ui::BackgroundRunner runner;
    auto waiting = std::make_shared<Gate>();
    bool stoppedSeen = false;
    runner.start(
        [waiting, &stoppedSeen](ui::JobControl &control) {
          waiting->pass();  // as a search waits for its workers
          stoppedSeen = control.stopRequested();
          return std::any();
        },
        [waiting] { waiting->open(); });
    QVERIFY(runner.running());
    runner.stop();
    QTRY_VERIFY(!runner.running());
    QVERIFY(stoppedSeen);
  }

  // finish() ends a run at once; what that run had posted is not taken for the next run.
  void finishedRunLeavesNothingForTheNext() {
    ui::BackgroundRunner runner;
    QSignalSpy finished(&runner, &ui::BackgroundRunner::finished);
    QSignalSpy progressed(&runner, &ui::BackgroundRunner::progressed);
    runner.start([](ui::JobControl &control) {
      control.reportProgress();
      return std::any(1);
    });
    runner.finish();
    QCOMPARE(finished.count(), 1);
    auto second = std::make_shared<Gate>();
    runner.start([second](ui::JobControl &) {
      second->pass();
      return std::any(2);
    });
    QCoreApplication::processEvents();  // the first run posted its end and news before it ended
    QVERIFY(runner.running());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(progressed.count(), 0);
    second->open();
    QTRY_COMPARE(finished.count(), 2);
    QCOMPARE(std::any_cast<int>(finished.at(1).at(0).value<std::any>()), 2);
  }
};

QTEST_GUILESS_MAIN(BackgroundRunnerTest)
#include "background_runner_test.moc"
