// The settings values applied to the program's real main window (offscreen), as at start-up.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace fuzz {

// Starts the main window over a settings file of `bytes` in a scratch working directory, shows
// it, checks what the window made of the values, closes it (which saves the settings) and checks
// that the saved file reads back whole. `calls` are the (line, value) steps that the file
// applies, as the reader reported them.
void checkSettingsOnWindow(std::string_view bytes, const std::vector<std::pair<int, int>> &calls);

}  // namespace fuzz
