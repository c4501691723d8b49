// The real program under a virtual X server and a real window manager (openbox): it comes up with
// its window, a close request ends it cleanly with a complete settings file, and the size and
// place that file keeps come back unchanged at every start, whatever the frame.
#include <QFile>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/ui/x_session.h"

namespace {

int countLines(const QByteArray &text) {
  if (text.isEmpty()) return 0;
  return text.count('\n') + (text.endsWith('\n') ? 0 : 1);
}

// Under CI every prerequisite that scripts/setup.sh installs must be there: its absence fails the
// test. Elsewhere a machine that lacks one skips, saying why.
bool underCi() { return qgetenv("CI") == "true"; }

#define REQUIRE_OR_SKIP(condition, reason) \
  do {                                     \
    if (!(condition)) {                    \
      if (underCi()) QFAIL(reason);        \
      QSKIP(reason);                       \
    }                                      \
  } while (false)

// Where the window manager put a window: the client area's place and size on the screen and the
// frame's extents around it, as the X server and the window manager tell them.
struct Placement {
  QRect client;
  QMargins frame;
  QRect outer() const { return client.marginsAdded(frame); }
};

}  // namespace

class ProgramE2eTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void comesUpAndClosesOnRequest();
  void keepsSizeAndPlaceOverRestarts();
  void minimumIsAnOuterSize();

 private:
  QProcessEnvironment xEnvironment() const;
  QByteArray runX(const QString &program, const QStringList &arguments) const;
  // Top-level windows titled exactly "Diskarta" that are shown on the screen.
  QStringList diskartaWindows() const;
  // The placement of a window once the window manager has framed it; false if it never does.
  bool framedPlacement(const QString &window, Placement &placement) const;
  // One run in workDir: start, wait for the framed window, close it; the settings file's lines.
  void startAndClose(const QString &workDir, Placement &placement, QStringList &settingsLines);
  static void stop(QProcess &process);

  QProcess m_xvfb;
  QProcess m_windowManager;
  QByteArray m_display;  // such as ":3"
};

void ProgramE2eTest::initTestCase() {
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  REQUIRE_OR_SKIP(!xvfb.isEmpty(), "Xvfb is not installed (scripts/setup.sh installs it); no X server can be started");
  const QString openbox = QStandardPaths::findExecutable("openbox");
  REQUIRE_OR_SKIP(!openbox.isEmpty(), "openbox is not installed (scripts/setup.sh installs it); no window manager");
  for (const char *tool : {"xdotool", "xprop", "xwininfo"})
    QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
             qPrintable(QString(tool) + " is missing; run scripts/setup.sh"));

  // -displayfd lets the server take the first free display number and tell it once it is ready.
  m_xvfb.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
  REQUIRE_OR_SKIP(m_xvfb.waitForStarted(10000), "Xvfb cannot be started; no X server to run the program on");
  QByteArray number;
  while (!number.endsWith('\n') && m_xvfb.waitForReadyRead(15000)) number += m_xvfb.readAllStandardOutput();
  number = number.trimmed();
  if (number.isEmpty()) {
    stop(m_xvfb);
    REQUIRE_OR_SKIP(
        false, qPrintable("Xvfb did not come up: " + QString::fromLocal8Bit(m_xvfb.readAllStandardError()).left(500)));
  }
  m_display = ":" + number;

  // The window manager announces itself on the root window once it manages the screen.
  m_windowManager.setProcessEnvironment(xEnvironment());
  m_windowManager.start(openbox, {"--sm-disable"});
  QVERIFY2(m_windowManager.waitForStarted(10000), qPrintable(m_windowManager.errorString()));
  bool managing = false;
  for (int tick = 0; tick < 100 && !managing; ++tick) {
    managing = runX("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
    if (!managing) m_windowManager.waitForFinished(100);
  }
  QVERIFY2(managing, qPrintable("openbox does not manage the screen: " + m_windowManager.readAllStandardError()));
}

void ProgramE2eTest::stop(QProcess &process) {
  if (process.state() == QProcess::NotRunning) return;
  process.terminate();
  if (!process.waitForFinished(5000)) process.kill();
  process.waitForFinished();
}

void ProgramE2eTest::cleanupTestCase() {
  stop(m_windowManager);
  stop(m_xvfb);
}

QProcessEnvironment ProgramE2eTest::xEnvironment() const { return xProgramEnvironment(m_display); }

QByteArray ProgramE2eTest::runX(const QString &program, const QStringList &arguments) const {
  QProcess tool;
  tool.setProcessEnvironment(xEnvironment());
  tool.start(program, arguments);
  tool.waitForFinished(5000);
  return tool.readAllStandardOutput();
}

QStringList ProgramE2eTest::diskartaWindows() const {
  // The client windows, wherever the window manager has put them in its frames.
  return QString::fromLatin1(runX("xdotool", {"search", "--onlyvisible", "--name", "^Diskarta$"}))
      .split('\n', Qt::SkipEmptyParts);
}

bool ProgramE2eTest::framedPlacement(const QString &window, Placement &placement) const {
  static const QRegularExpression extents("= (\\d+), (\\d+), (\\d+), (\\d+)");
  const QRegularExpressionMatch m =
      extents.match(QString::fromLatin1(runX("xprop", {"-id", window, "_NET_FRAME_EXTENTS"})));
  if (!m.hasMatch()) return false;
  placement.frame =
      QMargins(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt(), m.captured(4).toInt());
  const QString info = QString::fromLatin1(runX("xwininfo", {"-id", window}));
  auto value = [&](const char *label) {
    const QRegularExpression line(QString(label) + ":\\s*(-?\\d+)");
    return line.match(info).captured(1).toInt();
  };
  placement.client =
      QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"));
  return placement.client.isValid();
}

void ProgramE2eTest::startAndClose(const QString &workDir, Placement &placement, QStringList &settingsLines) {
  QProcess program;
  program.setProcessEnvironment(xEnvironment());
  program.setWorkingDirectory(workDir);
  program.start(DISKARTA_BINARY, QStringList());
  QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));

  // Waiting on the process is also the pause between two looks at the screen.
  QStringList windows;
  for (int tick = 0; tick < 200 && windows.isEmpty(); ++tick) {
    if (program.waitForFinished(100)) break;
    windows = diskartaWindows();
  }
  QVERIFY2(!windows.isEmpty(),
           qPrintable("no window titled Diskarta came up; program output: " + program.readAllStandardError()));
  QCOMPARE(windows.size(), 1);
  bool framed = false;
  for (int tick = 0; tick < 100 && !framed; ++tick) {
    framed = framedPlacement(windows.front(), placement);
    if (!framed) program.waitForFinished(100);
  }
  QVERIFY2(framed, "the window manager never framed the window");
  // The program takes in its frame and may then resize its client area once: the placement
  // counts when two looks a fifth of a second apart agree, as a user's first look would see it.
  for (int look = 0; look < 25; ++look) {
    program.waitForFinished(200);
    Placement again;
    QVERIFY(framedPlacement(windows.front(), again));
    const bool settled = again.outer() == placement.outer() && again.client == placement.client;
    placement = again;
    if (settled) break;
  }

  // A close request that arrives while the program has not yet taken in the mapping of its own
  // window is passed over by Qt; a user whose click did nothing clicks the close box again. So
  // the request is repeated while the window stays on the screen, and once the window has gone
  // the program gets its time to end.
  // The requests' connection stays open until the program has ended.
  XCloseRequester closer(m_display);
  for (int attempt = 0; attempt < 10; ++attempt) {
    const QString error = closer.requestClose(windows.front().toUInt());
    QVERIFY2(error.isEmpty(), qPrintable(error));
    if (program.waitForFinished(1000)) break;
    if (diskartaWindows().isEmpty()) {
      program.waitForFinished(10000);
      break;
    }
  }
  QVERIFY2(program.state() == QProcess::NotRunning,
           qPrintable("the program did not end after close requests; its output: " + program.readAllStandardError()));
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(program.exitCode(), 0);

  QFile settings(QDir(workDir).filePath("Diskarta.INI"));
  QVERIFY2(settings.open(QIODevice::ReadOnly), "no Diskarta.INI was written at close");
  const QByteArray text = settings.readAll();
  QCOMPARE(countLines(text), 15);
  settingsLines = QString::fromLatin1(text).split("\r\n", Qt::SkipEmptyParts);
}

void ProgramE2eTest::comesUpAndClosesOnRequest() {
  QTemporaryDir workDir;
  QVERIFY(workDir.isValid());
  Placement placement;
  QStringList lines;
  startAndClose(workDir.path(), placement, lines);
  // Without a settings file the window comes up at its designed client size, wherever the
  // window manager puts it, and the file then holds the outer size and place, frame included.
  QCOMPARE(placement.client.size(), QSize(612, 439));
  QCOMPARE(lines.mid(10, 2),
           (QStringList{QString::number(placement.outer().width()), QString::number(placement.outer().height())}));
  QCOMPARE(lines.mid(13, 2),
           (QStringList{QString::number(placement.outer().left()), QString::number(placement.outer().top())}));
}

// Each start applies the outer size and place of the file and each close writes them back: under
// a window manager's frame three rounds must write the same values, and show the same window.
void ProgramE2eTest::keepsSizeAndPlaceOverRestarts() {
  QTemporaryDir workDir;
  QVERIFY(workDir.isValid());
  QStringList first;
  Placement firstPlacement;
  for (int round = 1; round <= 3; ++round) {
    Placement placement;
    QStringList lines;
    startAndClose(workDir.path(), placement, lines);
    if (QTest::currentTestFailed()) return;
    const QStringList kept = lines.mid(10, 5);  // width, height, shelf width, left, top
    if (round == 1) {
      first = kept;
      firstPlacement = placement;
      continue;
    }
    QVERIFY2(kept == first,
             qPrintable(QString("round %1 wrote %2 after %3").arg(round).arg(kept.join(' '), first.join(' '))));
    QCOMPARE(placement.outer(), firstPlacement.outer());
  }
}

// A saved size below the minimum comes out at the minimum 450 x 150, frame included, at the
// saved place.
void ProgramE2eTest::minimumIsAnOuterSize() {
  QTemporaryDir workDir;
  QVERIFY(workDir.isValid());
  QFile settings(workDir.filePath("Diskarta.INI"));
  QVERIFY(settings.open(QIODevice::WriteOnly));
  settings.write("3\r\n0\r\n0\r\n180\r\n90\r\n100\r\n50\r\n100\r\n30\r\n30\r\n100\r\n90\r\n172\r\n40\r\n50\r\n");
  settings.close();
  Placement placement;
  QStringList lines;
  startAndClose(workDir.path(), placement, lines);
  QCOMPARE(placement.outer(), QRect(40, 50, 450, 150));
  QCOMPARE(lines.mid(10, 2), (QStringList{"450", "150"}));
  QCOMPARE(lines.mid(13, 2), (QStringList{"40", "50"}));
}

QTEST_GUILESS_MAIN(ProgramE2eTest)
#include "program_e2e_test.moc"
