// A virtual X server for tests that run the real program: Xvfb on the first free display
// (-displayfd), the environment that points a program at it, a look at its windows through
// xdotool, and the close request that a window manager's close box sends.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <xcb/xcb.h>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

// The environment of a program that is to show its windows on `display` (such as ":3").
inline QProcessEnvironment xProgramEnvironment(const QByteArray &display) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.remove("XAUTHORITY");
  env.remove("WAYLAND_DISPLAY");
  return env;
}

// Sends `window` on `display` the WM_PROTOCOLS client message carrying WM_DELETE_WINDOW that a
// window manager's close box sends; the program may then close itself (and save) or refuse. xcb
// is loaded at run time (Qt's own X11 support already ships it), so a test needs no extra link
// library. Returns an error text, empty on success.
inline QString requestWindowClose(const QByteArray &display, quint32 window) {
  void *lib = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!lib) return QString("libxcb.so.1 cannot be loaded: ") + dlerror();
  const auto resolve = [lib](const char *name) { return dlsym(lib, name); };
  auto connect = reinterpret_cast<decltype(&xcb_connect)>(resolve("xcb_connect"));
  auto hasError = reinterpret_cast<decltype(&xcb_connection_has_error)>(resolve("xcb_connection_has_error"));
  auto internAtom = reinterpret_cast<decltype(&xcb_intern_atom)>(resolve("xcb_intern_atom"));
  auto internAtomReply = reinterpret_cast<decltype(&xcb_intern_atom_reply)>(resolve("xcb_intern_atom_reply"));
  auto sendEvent = reinterpret_cast<decltype(&xcb_send_event)>(resolve("xcb_send_event"));
  auto flush = reinterpret_cast<decltype(&xcb_flush)>(resolve("xcb_flush"));
  auto disconnect = reinterpret_cast<decltype(&xcb_disconnect)>(resolve("xcb_disconnect"));
  QString error;
  if (!connect || !hasError || !internAtom || !internAtomReply || !sendEvent || !flush || !disconnect) {
    error = "libxcb.so.1 lacks a function this test needs";
  } else if (xcb_connection_t *c = connect(display.constData(), nullptr); hasError(c)) {
    disconnect(c);
    error = "cannot connect to the X server " + QString(display);
  } else {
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
  }
  dlclose(lib);
  return error;
}

class XSession {
 public:
  XSession() = default;
  ~XSession() { stop(); }
  XSession(const XSession &) = delete;
  XSession &operator=(const XSession &) = delete;

  // Starts the server; returns why it could not, empty on success.
  QString start() {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) return "Xvfb is not installed (scripts/setup.sh installs it)";
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
      return "xdotool is not installed (scripts/setup.sh installs it)";
    // -displayfd lets the server take the first free display number and tell it once it is ready.
    m_xvfb.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    if (!m_xvfb.waitForStarted(10000)) return "Xvfb cannot be started";
    QByteArray number;
    while (!number.endsWith('\n') && m_xvfb.waitForReadyRead(15000)) number += m_xvfb.readAllStandardOutput();
    number = number.trimmed();
    if (number.isEmpty()) {
      stop();
      return "Xvfb did not come up: " + QString::fromLocal8Bit(m_xvfb.readAllStandardError()).left(500);
    }
    m_display = ":" + number;
    return {};
  }

  void stop() {
    if (m_xvfb.state() == QProcess::NotRunning) return;
    m_xvfb.terminate();
    if (!m_xvfb.waitForFinished(5000)) m_xvfb.kill();
    m_xvfb.waitForFinished();
  }

  const QByteArray &display() const { return m_display; }

  QProcessEnvironment environment() const { return xProgramEnvironment(m_display); }

  // Runs xdotool on the server; its standard output without the last line end (a window
  // title keeps its blanks).
  QString xdotool(const QStringList &arguments) const {
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start("xdotool", arguments);
    tool.waitForFinished(10000);
    QString output = QString::fromLocal8Bit(tool.readAllStandardOutput());
    if (output.endsWith('\n')) output.chop(1);
    return output;
  }

  // Top-level windows shown on the screen whose title matches `namePattern` (a regular
  // expression). Depth 1 is the root's children, as no window manager reparents them.
  QStringList windows(const QString &namePattern) const {
    return xdotool({"search", "--maxdepth", "1", "--onlyvisible", "--name", namePattern})
        .split('\n', Qt::SkipEmptyParts);
  }

  // The close box's request to `window` (requestWindowClose); an error text, empty on success.
  QString requestClose(quint32 window) const { return requestWindowClose(m_display, window); }

 private:
  QProcess m_xvfb;
  QByteArray m_display;  // such as ":3"
};
