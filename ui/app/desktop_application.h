// The program on a Linux desktop: the graphical session it needs, its desktop identity, and Qt's
// own texts in the interface's language.
#pragma once

class QApplication;
class QCoreApplication;

namespace ui {

// True when a window system is named: DISPLAY or WAYLAND_DISPLAY is set, or Qt's platform is
// given (QT_QPA_PLATFORM, -platform or --platform). Asked before the application is made, which
// without one would end with Qt's advice to reinstall the program.
bool graphicalSessionGiven(int argc, char **argv);

// What the program says on standard error when graphicalSessionGiven is false.
extern const char kNoGraphicalSession[];

// Qt's own texts (the font dialog, the standard buttons, the edit menus) in Czech, the language of
// the interface, whatever the user's locale. False when Qt's Czech translation is not installed
// (Debian's qt6-translations-l10n brings it); the texts then stay English.
bool installCzechQtTexts(QCoreApplication &app);

// Call right after the application is constructed. Loads Qt's Czech texts and gives the
// application its desktop identity, so that a desktop matches its windows to the menu entry and
// icon.
void setUpDesktopApplication(QApplication &app);

}  // namespace ui
