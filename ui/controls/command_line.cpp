#include "controls/command_line.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include <cstdio>

namespace ui {

namespace {

void printOut(const QString &text) {
  std::fputs(text.toLocal8Bit().constData(), stdout);
  std::fflush(stdout);
}

}  // namespace

bool handleCommandLine(QApplication &app) {
  QGuiApplication::setDesktopFileName(kDesktopId);
  // Found only once the program is installed; a build-tree start keeps the platform's default.
  QGuiApplication::setWindowIcon(QIcon::fromTheme(kDesktopId));

  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Katalog obsahu CD: disk se načte jednou a pak se prohlíží a prohledává bez disku v mechanice.\n"
      "Katalogy (*.cd) a soubor Diskarta.INI jsou v pracovní složce, odkud se program spustí.");
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  // parse(), not process(): an unknown argument must not end the program, and the answers
  // return to main() instead of exiting from here.
  parser.parse(app.arguments());

  // The help with Qt's own options has no text of its own to print: Qt's handling prints it and
  // ends the process, which is all this answer needs.
  if (parser.isSet(QStringLiteral("help-all"))) parser.process(app);
  if (parser.isSet(help)) {
    printOut(parser.helpText());
    return true;
  }
  if (parser.isSet(version)) {
    printOut(QCoreApplication::applicationName() + ' ' + QCoreApplication::applicationVersion() + '\n');
    return true;
  }
  return false;
}

}  // namespace ui
