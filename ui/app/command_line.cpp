#include "ui/app/command_line.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

#include "ui/app/program_info.h"
#include "ui/app/version.h"

namespace ui {

namespace {

void printOut(const QString &text) {
  std::fputs(text.toLocal8Bit().constData(), stdout);
  std::fflush(stdout);
}

struct Parser {
  QCommandLineParser parser;
  QCommandLineOption help;
  QCommandLineOption version;

  explicit Parser(const QStringList &arguments) : help(parser.addHelpOption()), version(parser.addVersionOption()) {
    parser.setApplicationDescription(
        "Katalog obsahu CD: disk se načte jednou a pak se prohlíží a prohledává bez disku v mechanice.\n"
        "Katalogy (*.cd) a soubor Diskarta.INI jsou v pracovní složce, odkud se program spustí.");
    // parse(), not process(): an unknown argument must not end the program.
    parser.parse(arguments);
  }
};

}  // namespace

bool answerCommandLine(int argc, char **argv) {
  // A core application knows the arguments, the name and the version, and needs no display.
  QCoreApplication core(argc, argv);
  QCoreApplication::setApplicationName(kApplicationTitle);
  QCoreApplication::setApplicationVersion(ui::kVersion);
  Parser p(QCoreApplication::arguments());
  if (p.parser.isSet(QStringLiteral("help-all"))) {
    // Only the full application knows the window system's options; it lists them without a
    // window, so it starts without a display and works on a plain terminal too.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return false;
  }
  if (p.parser.isSet(p.help)) {
    printOut(p.parser.helpText());
    return true;
  }
  if (p.parser.isSet(p.version)) {
    printOut(QCoreApplication::applicationName() + ' ' + QCoreApplication::applicationVersion() + '\n');
    return true;
  }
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
  // Qt's own handling prints the full help with the window system's options and ends the process.
  Parser p(app.arguments());
  if (p.parser.isSet(QStringLiteral("help-all"))) p.parser.process(app);
}

}  // namespace ui
