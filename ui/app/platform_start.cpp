#include "ui/app/platform_start.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace ui {

namespace {

QtMessageHandler g_previous = nullptr;
QByteArray g_qtSaid;  // Qt's messages while the platform starts, one a line

QByteArray variable(const char *name) { return qEnvironmentVariable(name).toLocal8Bit(); }

// Why each named window system could not be opened, in Czech.
QByteArray reasons() {
  QByteArray text;
  if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    text += "  Wayland (WAYLAND_DISPLAY=" + variable("WAYLAND_DISPLAY") + "): ";
    text += g_qtSaid.contains("platform plugin \"wayland\"")
                ? "modul Qt pro Wayland není nainstalován (balíček qt6-wayland).\n"
                : "k zobrazení se nepodařilo připojit.\n";
  }
  if (!qEnvironmentVariableIsEmpty("DISPLAY"))
    text += "  X11 (DISPLAY=" + variable("DISPLAY") +
            "): k displeji se nepodařilo připojit; neběží, nebo k němu tento uživatel nemá přístup\n"
            "  (po sudo, su nebo v tmux může proměnná zůstat ze sezení, které už neexistuje).\n";
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    text += "  Qt (QT_QPA_PLATFORM=" + variable("QT_QPA_PLATFORM") + "): tento systém oken se nepodařilo otevřít.\n";
  return text;
}

void watch(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  if (type != QtFatalMsg) {
    g_qtSaid += message.toLocal8Bit() + '\n';
    return;
  }
  (void)context;
  const QByteArray text = "diskarta: grafické sezení se nepodařilo otevřít.\n" + reasons() +
                          "Podrobnosti od Qt:\n" + g_qtSaid + "Volby --help a --version odpovídají i bez něj.\n";
  std::fputs(text.constData(), stderr);
  std::fflush(stderr);
  // Inside the application's construction: nothing may be torn down any more.
  std::_Exit(1);
}

}  // namespace

void watchPlatformStart() { g_previous = qInstallMessageHandler(watch); }

void platformStarted() {
  qInstallMessageHandler(g_previous);
  // What Qt said on the way (a missing Wayland plugin before X11 opened) goes where it would have.
  if (!g_qtSaid.isEmpty()) std::fputs(g_qtSaid.constData(), stderr);
  g_qtSaid.clear();
}

}  // namespace ui
