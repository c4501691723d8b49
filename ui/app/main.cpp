// Program start: the application title, the five windows in their order, the event loop.
#include <QApplication>

#include <cstdio>

#include "platform/signal_cleanup.h"
#include "ui/main_window/main_window.h"
#include "ui/app/command_line.h"
#include "ui/app/desktop_application.h"
#include "ui/app/platform_start.h"
#include "ui/app/startup.h"
#include "ui/app/version.h"
#include "ui/controls/program_info.h"
#include "platform/locale_formats.h"

int main(int argc, char **argv) {
  if (ui::answerCommandLine(argc, argv)) return 0;
  if (!ui::graphicalSessionGiven(argc, argv)) {
    std::fputs(ui::kNoGraphicalSession, stderr);
    return 1;
  }

  platform::keepTimeZoneOfStart();
  // A window ended by SIGTERM or SIGHUP in the middle of a scan leaves no hidden temporary.
  platform::removeTemporariesOnEndingSignals();
  ui::watchPlatformStart();
  QApplication app(argc, argv);
  ui::platformStarted();
  // The application title; no display name, which X11 would append to every window title.
  QApplication::setApplicationName(ui::kApplicationTitle);
  QApplication::setApplicationVersion(ui::kVersion);
  ui::setUpDesktopApplication(app);
  ui::answerFullHelp(app);

  ui::createWindows();
  Form1->show();
  return app.exec();
}
