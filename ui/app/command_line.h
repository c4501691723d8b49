// The program's place on a Linux desktop: its desktop identity and its command-line answers.
#pragma once

class QApplication;
class QCoreApplication;

namespace ui {

// The reverse-domain name of the desktop entry, the icon and the AppStream metadata.
inline constexpr char kDesktopId[] = "org.example.Diskarta";

// Call first in main(), before any application object exists. Answers --help or --version on
// standard output without connecting to a display, so both work on a plain terminal; for
// --help-all it sees to it that the application starts without a display. Returns
// true when one of them was answered and the program must exit; any other argument is ignored
// and the program starts as usual.
bool answerCommandLine(int argc, char **argv);

// Qt's own texts (the font dialog, the standard buttons, the edit menus) in Czech, the language of
// the interface, whatever the user's locale. False when Qt's Czech translation is not installed
// (Debian's qt6-translations-l10n brings it); the texts then stay English.
bool installCzechQtTexts(QCoreApplication &app);

// Call right after the application is constructed. Loads Qt's Czech texts, gives the application its desktop identity
// (so a desktop matches its windows to the menu entry and icon) and answers --help-all, whose list of the window
// system's options only the full application knows.
void setUpDesktopApplication(QApplication &app);

}  // namespace ui
