// The program's windows, created once, in the order the program relies on.
#pragma once

namespace ui {

// Creates the main window (whose creation fills the shelf and reads the settings), then the
// new-catalog dialog, the About box, the search dialog and the delete confirmation.
void createWindows();

// Deletes the five windows (tests that create them more than once).
void destroyWindows();

}  // namespace ui
