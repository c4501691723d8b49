// The real program under a virtual X server: it comes up with its window, and a close request
// ends it cleanly (writing its settings file, once it keeps one).
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <xcb/xcb.h>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace {

// The close box of a window manager sends the window a WM_PROTOCOLS client message carrying
// WM_DELETE_WINDOW; the program may then close itself (and save) or refuse. xcb is loaded at
// run time (Qt's own X11 support already ships it), so this test needs no extra link library.
class CloseRequester {
 public:
  CloseRequester() : m_lib(dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL)) {}
  ~CloseRequester() {
    if (m_lib) dlclose(m_lib);
  }
  CloseRequester(const CloseRequester &) = delete;
  CloseRequester &operator=(const CloseRequester &) = delete;

  // Sends the close request to `window` on `display`; returns an error text, empty on success.
  QString requestClose(const QByteArray &display, quint32 window) {
    if (!m_lib) return QString("libxcb.so.1 cannot be loaded: ") + dlerror();
    auto connect = resolve<decltype(&xcb_connect)>("xcb_connect");
    auto hasError = resolve<decltype(&xcb_connection_has_error)>("xcb_connection_has_error");
    auto internAtom = resolve<decltype(&xcb_intern_atom)>("xcb_intern_atom");
    auto internAtomReply = resolve<decltype(&xcb_intern_atom_reply)>("xcb_intern_atom_reply");
    auto sendEvent = resolve<decltype(&xcb_send_event)>("xcb_send_event");
    auto flush = resolve<decltype(&xcb_flush)>("xcb_flush");
    auto disconnect = resolve<decltype(&xcb_disconnect)>("xcb_disconnect");
    if (!connect || !hasError || !internAtom || !internAtomReply || !sendEvent || !flush || !disconnect)
      return "libxcb.so.1 lacks a function this test needs";

    xcb_connection_t *c = connect(display.constData(), nullptr);
    if (hasError(c)) {
      disconnect(c);
      return "cannot connect to the X server " + QString(display);
    }
    auto atom = [&](const char *name) -> xcb_atom_t {
      xcb_intern_atom_reply_t *reply = internAtomReply(c, internAtom(c, 0, strlen(name), name), nullptr);
      const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
      free(reply);
      return value;
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // No event mask: the event goes to the client that made the window, as a window manager's does.
    sendEvent(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    flush(c);
    disconnect(c);
    return {};
  }

 private:
  template <typename F>
  F resolve(const char *name) {
    return reinterpret_cast<F>(dlsym(m_lib, name));
  }
  void *m_lib;
};

int countLines(const QByteArray &text) {
  if (text.isEmpty()) return 0;
  return text.count('\n') + (text.endsWith('\n') ? 0 : 1);
}

}  // namespace

class ProgramE2eTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void comesUpAndClosesOnRequest();

 private:
  QProcessEnvironment xEnvironment() const;
  // Top-level windows titled exactly "Diskarta" that are shown on the screen.
  QStringList diskartaWindows() const;

  QProcess m_xvfb;
  QByteArray m_display;  // such as ":3"
};

void ProgramE2eTest::initTestCase() {
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  if (xvfb.isEmpty()) QSKIP("Xvfb is not installed (scripts/setup.sh installs it); no X server can be started");
  QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing; run scripts/setup.sh");

  // -displayfd lets the server take the first free display number and tell it once it is ready.
  m_xvfb.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
  if (!m_xvfb.waitForStarted(10000)) QSKIP("Xvfb cannot be started; no X server to run the program on");
  QByteArray number;
  while (!number.endsWith('\n') && m_xvfb.waitForReadyRead(15000)) number += m_xvfb.readAllStandardOutput();
  number = number.trimmed();
  if (number.isEmpty()) {
    m_xvfb.kill();
    m_xvfb.waitForFinished();
    QSKIP(qPrintable("Xvfb did not come up: " + QString::fromLocal8Bit(m_xvfb.readAllStandardError()).left(500)));
  }
  m_display = ":" + number;
}

void ProgramE2eTest::cleanupTestCase() {
  if (m_xvfb.state() == QProcess::NotRunning) return;
  m_xvfb.terminate();
  if (!m_xvfb.waitForFinished(5000)) m_xvfb.kill();
  m_xvfb.waitForFinished();
}

QProcessEnvironment ProgramE2eTest::xEnvironment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", m_display);
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.remove("XAUTHORITY");
  env.remove("WAYLAND_DISPLAY");
  return env;
}

QStringList ProgramE2eTest::diskartaWindows() const {
  QProcess search;
  search.setProcessEnvironment(xEnvironment());
  // Depth 1 is the root's children: the top-level windows, as no window manager reparents them.
  search.start("xdotool", {"search", "--maxdepth", "1", "--onlyvisible", "--name", "^Diskarta$"});
  search.waitForFinished(5000);
  return QString::fromLatin1(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

void ProgramE2eTest::comesUpAndClosesOnRequest() {
  QTemporaryDir workDir;
  QVERIFY(workDir.isValid());
  QProcess program;
  program.setProcessEnvironment(xEnvironment());
  program.setWorkingDirectory(workDir.path());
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

  // A close request that arrives while the program has not yet taken in the mapping of its own
  // window is passed over by Qt; a user whose click did nothing clicks the close box again. So
  // the request is repeated while the window stays on the screen, and once the window has gone
  // the program gets its time to end.
  CloseRequester closer;
  for (int attempt = 0; attempt < 10; ++attempt) {
    const QString error = closer.requestClose(m_display, windows.front().toUInt());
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

  // The settings file is written at close; where the program keeps one, it is complete.
  QFile settings(workDir.filePath("Diskarta.INI"));
  if (!settings.exists()) {
    qInfo("no Diskarta.INI was written; only the clean exit is checked");
    return;
  }
  QVERIFY(settings.open(QIODevice::ReadOnly));
  QCOMPARE(countLines(settings.readAll()), 15);
}

QTEST_GUILESS_MAIN(ProgramE2eTest)
#include "program_e2e_test.moc"
