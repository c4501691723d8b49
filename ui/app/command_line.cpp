#include "ui/app/command_line.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

#include "ui/app/version.h"
#include "ui/controls/program_info.h"

namespace ui {

namespace {

const QString kDescription = QStringLiteral(
    "Katalog obsahu CD: disk se načte jednou a pak se prohlíží a prohledává bez disku v mechanice.\n"
    "Katalogy (*.cd) a soubor Diskarta.INI jsou v pracovní složce, odkud se program spustí.");

void printOut(const QString &text) {
  std::fputs(text.toLocal8Bit().constData(), stdout);
  std::fflush(stdout);
}

// The program's own options, described in Czech. Qt's built-in help describes them in English,
// so it answers only --help-all, which lists Qt's options too.
struct Parser {
  QCommandLineParser parser;
  QCommandLineOption help{{"h", "help"}, QStringLiteral("Vypíše tuto nápovědu.")};
  QCommandLineOption helpAll{"help-all", QStringLiteral("Vypíše nápovědu i s volbami Qt pro systém oken.")};
  QCommandLineOption version{{"v", "version"}, QStringLiteral("Vypíše název a verzi programu.")};

  explicit Parser(const QStringList &arguments) {
    parser.addOptions({help, helpAll, version});
    // parse(), not process(): an unknown argument must not end the program.
    parser.parse(arguments);
  }

  // Laid out as Qt lays out its help, with the frame in Czech.
  QString helpText(const QString &program) const {
    QStringList names;
    for (const QCommandLineOption &option : {help, helpAll, version}) {
      QStringList spelled;
      for (const QString &name : option.names()) spelled << (name.size() == 1 ? "-" : "--") + name;
      names << spelled.join(", ");
    }
    const qsizetype width = std::max_element(names.begin(), names.end(), [](const QString &a, const QString &b) {
                              return a.size() < b.size();
                            })->size();
    QString text = QStringLiteral("Použití: %1 [volby]\n%2\n\nVolby:\n").arg(program, kDescription);
    const QCommandLineOption *options[] = {&help, &helpAll, &version};
    for (int i = 0; i < names.size(); ++i)
      text += "  " + names[i].leftJustified(width + 2) + options[i]->description() + '\n';
    return text;
  }
};

}  // namespace

bool answerCommandLine(int argc, char **argv) {
  // A core application knows the arguments, the name and the version, and needs no display.
  QCoreApplication core(argc, argv);
  QCoreApplication::setApplicationName(kApplicationTitle);
  QCoreApplication::setApplicationVersion(ui::kVersion);
  const Parser p(QCoreApplication::arguments());
  if (p.parser.isSet(p.helpAll)) {
    // Only the full application knows the window system's options; it lists them without a
    // window, so it starts without a display and works on a plain terminal too.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return false;
  }
  if (p.parser.isSet(p.help)) {
    printOut(p.helpText(QFileInfo(QCoreApplication::arguments().constFirst()).fileName()));
    return true;
  }
  if (p.parser.isSet(p.version)) {
    printOut(QCoreApplication::applicationName() + ' ' + QCoreApplication::applicationVersion() + '\n');
    return true;
  }
  return false;
}

void answerFullHelp(QApplication &app) {
  QCommandLineParser parser;
  parser.setApplicationDescription(kDescription);
  parser.addHelpOption();
  parser.addVersionOption();
  parser.parse(app.arguments());
  // Qt's own handling prints the full help with the window system's options and ends the process.
  if (parser.isSet(QStringLiteral("help-all"))) parser.process(app);
}

}  // namespace ui
