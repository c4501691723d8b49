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
#include <memory>

// The environment of a program that is to show its windows on `display` (such as ":3").
inline QProcessEnvironment xProgramEnvironment(const QByteArray &display) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.remove("XAUTHORITY");
  env.remove("WAYLAND_DISPLAY");
  return env;
}

// A connection of its own to the X server on `display`, through which a test sends `window` the
// WM_PROTOCOLS client message carrying WM_DELETE_WINDOW that a window manager's close box sends;
// the program may then close itself (and save) or refuse. The connection stays open until this
// object goes, and a test keeps it until the program has ended: on an idle machine a request
// whose connection was closed at once (even after a round trip) never reached the program, while
// one whose connection stayed open always did. xcb is loaded at run time (Qt's own X11 support
// already ships it), so a test needs no extra link library.
class XCloseRequester {
 public:
  explicit XCloseRequester(const QByteArray &display) {
    m_lib = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!m_lib) {
      m_error = QString("libxcb.so.1 cannot be loaded: ") + dlerror();
      return;
    }
    const bool resolved =
        resolve(m_connect, "xcb_connect") && resolve(m_hasError, "xcb_connection_has_error") &&
        resolve(m_internAtom, "xcb_intern_atom") && resolve(m_internAtomReply, "xcb_intern_atom_reply") &&
        resolve(m_sendEvent, "xcb_send_event") && resolve(m_inputFocus, "xcb_get_input_focus") &&
        resolve(m_inputFocusReply, "xcb_get_input_focus_reply") && resolve(m_disconnect, "xcb_disconnect");
    if (!resolved) {
      m_error = "libxcb.so.1 lacks a function this test needs";
      return;
    }
    m_connection = m_connect(display.constData(), nullptr);
    if (m_hasError(m_connection)) {
      m_error = "cannot connect to the X server " + QString(display);
      return;
    }
    m_protocols = atom("WM_PROTOCOLS");
    m_deleteWindow = atom("WM_DELETE_WINDOW");
  }
  ~XCloseRequester() {
    if (m_connection) m_disconnect(m_connection);
    if (m_lib) dlclose(m_lib);
  }
  XCloseRequester(const XCloseRequester &) = delete;
  XCloseRequester &operator=(const XCloseRequester &) = delete;

  // Sends the close box's request and returns once the server has taken it: an error text,
  // empty on success.
  QString requestClose(quint32 window) {
    if (!m_error.isEmpty()) return m_error;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = m_protocols;
    event.data.data32[0] = m_deleteWindow;
    event.data.data32[1] = XCB_CURRENT_TIME;
    // No event mask: the event goes to the client that made the window, as a window manager's does.
    m_sendEvent(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    // A round trip: the reply comes once the server has handled every request before it.
    free(m_inputFocusReply(m_connection, m_inputFocus(m_connection), nullptr));
    return m_hasError(m_connection) ? "the connection to the X server broke" : QString();
  }

 private:
  template <typename Function>
  bool resolve(Function &function, const char *name) {
    function = reinterpret_cast<Function>(dlsym(m_lib, name));
    return function != nullptr;
  }

  xcb_atom_t atom(const char *name) {
    xcb_intern_atom_reply_t *reply =
        m_internAtomReply(m_connection, m_internAtom(m_connection, 0, strlen(name), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return value;
  }

  void *m_lib = nullptr;
  QString m_error;
  xcb_connection_t *m_connection = nullptr;
  xcb_atom_t m_protocols = XCB_ATOM_NONE;
  xcb_atom_t m_deleteWindow = XCB_ATOM_NONE;
  decltype(&xcb_connect) m_connect = nullptr;
  decltype(&xcb_connection_has_error) m_hasError = nullptr;
  decltype(&xcb_intern_atom) m_internAtom = nullptr;
  decltype(&xcb_intern_atom_reply) m_internAtomReply = nullptr;
  decltype(&xcb_send_event) m_sendEvent = nullptr;
  decltype(&xcb_get_input_focus) m_inputFocus = nullptr;
  decltype(&xcb_get_input_focus_reply) m_inputFocusReply = nullptr;
  decltype(&xcb_disconnect) m_disconnect = nullptr;
};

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
    m_closer.reset();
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

  // The close box's request to `window`, through one connection that stays open until the server
  // stops, and so until the program that was asked has ended; an error text, empty on success.
  QString requestClose(quint32 window) {
    if (!m_closer) m_closer = std::make_unique<XCloseRequester>(m_display);
    return m_closer->requestClose(window);
  }

 private:
  QProcess m_xvfb;
  QByteArray m_display;  // such as ":3"
  std::unique_ptr<XCloseRequester> m_closer;
};
