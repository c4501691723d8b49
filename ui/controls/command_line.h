// The program's place on a Linux desktop: its desktop identity and its command-line answers.
#pragma once

class QApplication;

namespace ui {

// The reverse-domain name of the desktop entry, the icon and the AppStream metadata.
inline constexpr char kDesktopId[] = "org.example.Diskarta";

// Call first in main(), before any application object exists. Answers --help or --version on
// standard output without connecting to a display, so both work on a plain terminal; for
// --help-all it sees to it that the application starts without a display. Returns
// true when one of them was answered and the program must exit; any other argument is ignored
// and the program starts as usual.
bool answerCommandLine(int argc, char **argv);

// Call right after the application is constructed. Loads Qt's translations for the user's
// language, gives the application its desktop identity (so a desktop matches its windows to the
// menu entry and icon) and answers --help-all, whose list of the window system's options only
// the full application knows.
void setUpDesktopApplication(QApplication &app);

}  // namespace ui
