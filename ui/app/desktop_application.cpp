#include "ui/app/desktop_application.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

#include "ui/controls/program_info.h"

namespace ui {

const char kNoGraphicalSession[] =
    "diskarta: Diskarta je program s okny a potřebuje grafické sezení (X11 nebo Wayland);\n"
    "proměnná DISPLAY ani WAYLAND_DISPLAY není nastavena. Spusťte ji z grafického prostředí.\n"
    "Volby --help a --version odpovídají i bez něj.\n";

bool graphicalSessionGiven(int argc, char **argv) {
  for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    if (!qEnvironmentVariableIsEmpty(variable)) return true;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return true;
  return false;
}

bool installCzechQtTexts(QCoreApplication &app) {
  auto *translator = new QTranslator(&app);
  if (!translator->load(QLocale(QLocale::Czech, QLocale::Czechia), "qtbase", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

void setUpDesktopApplication(QApplication &app) {
  // The interface is Czech whatever the user's locale, so Qt's own dialogs and buttons are too.
  installCzechQtTexts(app);
  QGuiApplication::setDesktopFileName(kDesktopId);
  // Found only once the program is installed; a build-tree start keeps the platform's default.
  QGuiApplication::setWindowIcon(QIcon::fromTheme(kDesktopId));
}

}  // namespace ui
