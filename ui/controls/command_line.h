// The program's place on a Linux desktop: its desktop identity and its two command-line answers.
#pragma once

class QApplication;

namespace ui {

// The reverse-domain name of the desktop entry, the icon and the AppStream metadata.
inline constexpr char kDesktopId[] = "org.example.Diskarta";

// Call right after the application is constructed, with its name and version set. Gives the
// application its desktop identity (so a desktop matches its windows to the menu entry and
// icon), then answers --help or --version on standard output. Returns true when one of them
// was answered and the program must exit; any other argument is ignored and the program
// starts as usual.
bool handleCommandLine(QApplication &app);

}  // namespace ui
