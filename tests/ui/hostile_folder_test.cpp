// The real program in a working folder that holds everything hostile at once: a catalog whose
// first line is 200 MB, a catalog with a 200 MB name in it, catalogs that cannot be read among
// readable ones (mode 000, a dangling link, a fifo, a link to a directory and to /dev/zero),
// fifos and links under the names the program writes, and damaged settings values. The program
// must come up (no hang, one error box), list every catalog, open each one that can be read,
// close, and change no file but its own settings file, through the link that stands for it.
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "tests/ui/x_session.h"

namespace {

constexpr qint64 kHugeLength = 200 << 20;
// Not a measure of speed: a start that takes longer than this is a hang.
constexpr int kHangSeconds = 120;

// What a path is, as far as a change to it would show: kind, mode, link target, content.
struct Look {
  QString kind;
  mode_t mode = 0;
  QByteArray detail;  // the link's target, or a hash of the file's bytes
  bool operator==(const Look &) const = default;
};

using Snapshot = std::map<QString, Look>;

QByteArray hashOf(const QString &path) {
  QFile file(path);
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (file.open(QIODevice::ReadOnly)) hash.addData(&file);
  return hash.result().toHex();
}

// Every path below `root`, links not followed; a file that cannot be read (mode 000) is known
// by its size and time alone.
void snapshotInto(const QString &root, const QString &dir, Snapshot &into) {
  const QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString &name : names) {
    const QString path = dir + "/" + name;
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
    Look look;
    look.mode = st.st_mode;
    if (S_ISLNK(st.st_mode)) {
      look.kind = "link";
      char target[4096];
      const ssize_t got = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
      look.detail = QByteArray(target, got < 0 ? 0 : int(got));
    } else if (S_ISDIR(st.st_mode)) {
      look.kind = "directory";
      snapshotInto(root, path, into);
    } else if (S_ISREG(st.st_mode)) {
      look.kind = "file";
      look.detail = (st.st_mode & S_IRUSR) && ::access(QFile::encodeName(path).constData(), R_OK) == 0
                        ? hashOf(path)
                        : QByteArray::number(qint64(st.st_size)) + "@" + QByteArray::number(qint64(st.st_mtim.tv_sec)) +
                              "." + QByteArray::number(qint64(st.st_mtim.tv_nsec));
    } else {
      look.kind = S_ISFIFO(st.st_mode) ? "fifo" : "other";
    }
    into[path.mid(root.size())] = look;
  }
}

Snapshot snapshot(const QString &root) {
  Snapshot result;
  snapshotInto(root, root, result);
  return result;
}

void writeBytes(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

// A file made of `head`, `length` bytes of one letter, then `tail`, written in blocks.
void writeHuge(const QString &path, const QByteArray &head, qint64 length, const QByteArray &tail) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(head);
  const QByteArray block(1 << 20, 'w');
  for (qint64 left = length; left > 0; left -= block.size())
    file.write(block.constData(), qMin<qint64>(left, block.size()));
  file.write(tail);
}

const QByteArray kEntry = "soubor.txt\r\n12\r\n24.12.1999 13:45:02\r\n-a--\r\n";

QByteArray smallCatalog(const QByteArray &description) { return description + "\r\nMajitel\r\n" + kEntry + "\r\n"; }

// The peak of the resident memory of a process, in MiB.
double peakMemoryMiB(qint64 pid) {
  QFile status(QString("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return -1;
}

}  // namespace

class HostileFolderTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void emptyFolderForComparison();
  void startsListsEverythingAndClobbersNothing();

 private:
  void buildFolder();
  int widthOf(const QString &window) const;
  // The main window and how many error boxes had to be answered while waiting for it.
  QString waitForMainWindow(QProcess &program, int &boxes);
  // Waits for the box that a failed step shows, and answers it; false when none came.
  bool answerBox(QProcess &program);
  QString titleOf(const QString &window) const { return m_x.xdotool({"getwindowname", window}); }
  void key(const QString &window, const QString &keys) {
    m_x.xdotool({"windowfocus", "--sync", window});
    m_x.xdotool({"key", "--clearmodifiers", keys});
  }

  // In the browse list of the open catalog, enters the directory with the 200 MB name, checks
  // that the title shows it cut, goes back up and gives the shelf its focus again.
  void enterHugeDirectory(const QString &main);
  // A picture of the screen in the test's own working directory, for a person to look at. The
  // settings place the window far off the screen; it is moved into view first, as a user would.
  void screenshot(const QString &window, const QString &name) const {
    m_x.xdotool({"windowmove", "--sync", window, "0", "0"});
    QTest::qWait(500);
    QProcess::execute("import", {"-display", QString(m_x.display()), "-window", "root", name});
  }

  XSession m_x;
  QTemporaryDir m_root;
  QString m_work;            // the program's working folder
  QString m_outside;         // what the links of the folder point at
  QStringList m_readable;    // captions of the catalogs that open, in shelf order
  QStringList m_unreadable;  // captions of the catalogs that cannot be read
};

void HostileFolderTest::initTestCase() {
  const QString error = m_x.start();
  if (!error.isEmpty()) {
    if (qEnvironmentVariable("CI") == "true") QFAIL(qPrintable(error));
    QSKIP(qPrintable(error));
  }
  QVERIFY(m_root.isValid());
  m_work = m_root.filePath("work");
  m_outside = m_root.filePath("outside");
  buildFolder();
}

void HostileFolderTest::buildFolder() {
  QVERIFY(QDir().mkpath(m_work + "/look") && QDir().mkpath(m_outside + "/a-directory") &&
          QDir().mkpath(m_work + "/dir.cd"));
  const QByteArray work = QFile::encodeName(m_work);
  const auto at = [&](const char *name) { return QByteArray(work + "/" + name); };

  for (const char *name : {"alfa", "beta", "gama", "kilo", "zulu"})
    writeBytes(m_work + "/" + name + ".cd", smallCatalog(QByteArray("Popis ") + name));
  writeHuge(m_work + "/delta.cd", "", kHugeLength, "\r\nMajitel\r\n" + kEntry + "\r\n");
  // The huge name is a directory's: entered, it becomes the path in the title and the panel.
  writeHuge(m_work + "/juliet.cd", "Popis\r\nMajitel\r\n", kHugeLength,
            "\r\n0\r\n24.12.1999 13:45:02\r\nd----\r\n" + kEntry + "\r\n" + QByteArray(kEntry).replace("soubor", "zz") +
                "\r\n");
  writeBytes(m_work + "/india.cd", smallCatalog("Popis india"));
  QCOMPARE(::chmod(at("india.cd"), 0), 0);
  QCOMPARE(::symlink("/dev/zero", at("cyklus.cd")), 0);
  QCOMPARE(::symlink("../outside/gone.cd", at("echo.cd")), 0);
  QCOMPARE(::symlink("../outside/a-directory", at("hotel.cd")), 0);
  QCOMPARE(::mkfifo(at("x.cd"), 0644), 0);

  // The settings file is a link to the real one; its values are at the 32-bit extremes.
  writeBytes(m_work + "/look/real.INI",
             "3\r\n1\r\n1\r\n2147483647\r\n-2147483648\r\n2147483647\r\n-2147483648\r\n2147483647\r\n2147483647\r\n"
             "-2147483648\r\n2147483647\r\n2147483647\r\n-2147483648\r\n2147483647\r\n-2147483648\r\n");
  QCOMPARE(::symlink("look/real.INI", at("Diskarta.INI")), 0);
  // Names that a careless writer would use for its temporary file.
  writeBytes(m_outside + "/victim.txt", "not the program's\n");
  QCOMPARE(::symlink("../outside/victim.txt", at("Diskarta.INI.tmp")), 0);
  QCOMPARE(::mkfifo(at("Diskarta.tmp"), 0644), 0);
  QCOMPARE(::mkfifo(at("Diskarta.INI~"), 0644), 0);
  writeBytes(m_work + "/notes.txt", "poznámky\r\n");

  m_readable = {"alfa", "beta", "delta", "gama", "juliet", "kilo", "zulu"};
  m_unreadable = {"cyklus", "echo", "hotel", "x"};
  // Permission bits do not stop root.
  if (::geteuid() == 0)
    m_readable.insert(m_readable.indexOf("juliet"), "india");
  else
    m_unreadable.insert(3, "india");
}

int HostileFolderTest::widthOf(const QString &window) const {
  const QString shell = m_x.xdotool({"getwindowgeometry", "--shell", window});
  for (const QString &line : shell.split('\n'))
    if (line.startsWith("WIDTH=")) return line.mid(6).toInt();
  return 0;
}

QString HostileFolderTest::waitForMainWindow(QProcess &program, int &boxes) {
  boxes = 0;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < kHangSeconds * 1000) {
    if (program.waitForFinished(100)) return {};
    for (const QString &window : m_x.windows("^Diskarta")) {
      if (widthOf(window) >= 450) return window;
      // A box of its own: answered as a user would.
      ++boxes;
      key(window, "Return");
      QTest::qWait(300);
    }
  }
  return {};
}

bool HostileFolderTest::answerBox(QProcess &program) {
  for (int tick = 0; tick < 100; ++tick) {
    if (program.waitForFinished(100)) return false;
    for (const QString &window : m_x.windows("^Diskarta$")) {
      if (widthOf(window) >= 450) continue;
      key(window, "Return");
      return true;
    }
  }
  return false;
}

void HostileFolderTest::enterHugeDirectory(const QString &main) {
  // The browse list's rows: "[ .. ]", the huge directory, zz.txt; Down selects the second.
  key(main, "Tab");
  key(main, "Down");
  key(main, "Return");
  QTRY_VERIFY_WITH_TIMEOUT(titleOf(main).startsWith("Diskarta - juliet \\\\ www"), 30000);
  screenshot(main, "hostile_huge_directory.png");
  const QString title = titleOf(main);
  QVERIFY2(title.size() <= 1100 && title.endsWith(QChar(0x2026)), qPrintable(title.left(80) + "... is not cut"));
  key(main, "BackSpace");
  QTRY_COMPARE_WITH_TIMEOUT(titleOf(main), QString("Diskarta - juliet \\\\ "), 30000);
  key(main, "Tab");
}

// The floor of the start-up's memory: the same program in a folder without any file.
void HostileFolderTest::emptyFolderForComparison() {
  QTemporaryDir empty;
  QProcess program;
  program.setProcessEnvironment(m_x.environment());
  program.setWorkingDirectory(empty.path());
  program.start(DISKARTA_BINARY, QStringList());
  QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
  int boxes = 0;
  const QString main = waitForMainWindow(program, boxes);
  QVERIFY2(!main.isEmpty(), "the main window did not come up in an empty folder");
  QTest::qWait(500);
  qInfo("in an empty folder: peak memory %.0f MiB", peakMemoryMiB(program.processId()));
  for (int attempt = 0; attempt < 10 && program.state() != QProcess::NotRunning; ++attempt) {
    m_x.requestClose(main.toUInt());
    program.waitForFinished(3000);
  }
  QCOMPARE(program.state(), QProcess::NotRunning);
}

void HostileFolderTest::startsListsEverythingAndClobbersNothing() {
  const Snapshot before = snapshot(m_root.path());
  QProcess program;
  program.setProcessEnvironment(m_x.environment());
  program.setWorkingDirectory(m_work);
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QElapsedTimer clock;
  clock.start();
  program.start(DISKARTA_BINARY, QStringList());
  QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));

  int boxes = 0;
  const QString main = waitForMainWindow(program, boxes);
  QVERIFY2(!main.isEmpty(), "the main window did not come up: the program hung or ended");
  const double seconds = clock.elapsed() / 1000.0;
  // The box of the catalogs that could not be read comes once the main window is up, over it.
  if (answerBox(program)) ++boxes;
  QTest::qWait(500);
  qInfo("the main window came up after %.1f s; peak memory %.0f MiB; %d error box(es) at start-up", seconds,
        peakMemoryMiB(program.processId()), boxes);
  QCOMPARE(boxes, 1);  // one box for all that could not be read, and start-up went on
  screenshot(main, "hostile_start.png");

  // Every row in shelf order: a catalog that can be read opens and names itself in the title;
  // one that cannot shows its box. A row missing from the shelf puts every later title off by one.
  QStringList all = m_readable + m_unreadable;
  std::sort(all.begin(), all.end());
  // A key selects a row only when it moves the current row, which is the first one when the
  // shelf takes the focus: the walk goes one row down and back up.
  key(main, "Tab");
  key(main, "Down");
  for (int row = 0; row < all.size(); ++row) {
    const QString &caption = all[row];
    key(main, row == 0 ? "Up" : "Down");
    key(main, "Return");
    if (m_unreadable.contains(caption)) {
      QVERIFY2(answerBox(program), qPrintable("no error box for the unreadable catalog " + caption));
      continue;
    }
    const QString expected = "Diskarta - " + caption + " \\\\ ";
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(main), expected, 30000);
    if (caption == "juliet") enterHugeDirectory(main);
  }
  qInfo("every catalog listed and opened; peak memory %.0f MiB", peakMemoryMiB(program.processId()));

  // The close writes the settings, and nothing else.
  for (int attempt = 0; attempt < 10 && program.state() != QProcess::NotRunning; ++attempt) {
    QVERIFY2(m_x.requestClose(main.toUInt()).isEmpty(), "the close request could not be sent");
    program.waitForFinished(3000);
  }
  QVERIFY2(program.state() == QProcess::NotRunning, "the program did not end after close requests");
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(program.exitCode(), 0);

  Snapshot after = snapshot(m_root.path());
  QVERIFY(after.count("/work/look/real.INI") == 1);
  QVERIFY(!(after["/work/look/real.INI"] == before.at("/work/look/real.INI")));
  after.erase("/work/look/real.INI");
  Snapshot expected = before;
  expected.erase("/work/look/real.INI");
  for (const auto &[path, look] : after)
    QVERIFY2(expected.count(path) && expected.at(path) == look, qPrintable("changed or new: " + path));
  for (const auto &[path, look] : expected) QVERIFY2(after.count(path), qPrintable("gone: " + path));

  // The saved look is whole, and the window no larger than the screen (1280 x 1024).
  QFile saved(m_work + "/look/real.INI");
  QVERIFY(saved.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = saved.readAll().split('\n');
  QCOMPARE(lines.size(), 16);  // fifteen lines, each ended by CR LF
  QVERIFY(lines[10].trimmed().toInt() <= 1280);
  QVERIFY(lines[11].trimmed().toInt() <= 1024);
}

QTEST_GUILESS_MAIN(HostileFolderTest)
#include "hostile_folder_test.moc"
