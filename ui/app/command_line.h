// The program's command line: --help, --help-all and --version.
#pragma once

class QApplication;

namespace ui {

// Call first in main(), before any application object exists. Answers --help (in Czech, the
// interface's language) or --version on standard output without connecting to a display, so
// both work on a plain terminal; for --help-all it sees to it that the application starts
// without a display. Returns true when one of them was answered and the program must exit; any
// other argument is ignored and the program starts as usual.
bool answerCommandLine(int argc, char **argv);

// Call once the application is set up: answers --help-all, whose list of the window system's
// options only the full application knows, and ends the process; returns otherwise.
void answerFullHelp(QApplication &app);

}  // namespace ui
