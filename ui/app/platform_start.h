// The window system a start cannot reach: said in Czech, with exit code 1, in place of Qt's
// English advice to reinstall and its abort.
#pragma once

namespace ui {

// Call right before the application is constructed, and platformStarted() right after it. In
// between, Qt's messages are kept; when Qt cannot open any window system, the program prints
// which one it tried and why, and ends with exit code 1.
void watchPlatformStart();
void platformStarted();

}  // namespace ui
