// Program start: the application title, the five windows in their order, the event loop.
#include <QApplication>

#include "ui/Unit1/main_window.h"
#include "ui/app/command_line.h"
#include "ui/app/program_info.h"
#include "ui/app/startup.h"
#include "ui/app/version.h"

int main(int argc, char **argv) {
  if (ui::answerCommandLine(argc, argv)) return 0;

  QApplication app(argc, argv);
  // The application title; no display name, which X11 would append to every window title.
  QApplication::setApplicationName(ui::kApplicationTitle);
  QApplication::setApplicationVersion(ui::kVersion);
  ui::setUpDesktopApplication(app);

  createWindows();
  Form1->show();
  return app.exec();
}
