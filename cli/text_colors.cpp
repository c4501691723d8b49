/*
 * Reads a GREP_COLORS string entry by entry, on views into the caller's text, and copies the
 * accepted values over the default colours.
 */
#include "cli/text_colors.h"

namespace cli {

std::string TextColors::start(std::string_view parameters) { return "\x1b[" + std::string(parameters) + "m"; }

TextColors textColorsFrom(const char *grepColors) {
  TextColors colors;
  if (grepColors == nullptr) return colors;
  std::string_view entries(grepColors);
  bool matchBySelected = false;  // ms wins over mt, as in grep
  while (!entries.empty()) {
    const std::size_t colon = entries.find(':');
    const std::string_view entry = entries.substr(0, colon);
    // The last entry has no colon, so the whole rest is dropped; npos + 1 would wrap to 0 and the
    // loop would never end.
    entries.remove_prefix(colon == std::string_view::npos ? entries.size() : colon + 1);
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = entry.substr(0, equals), value = entry.substr(equals + 1);
    if (value.empty() || value.find_first_not_of("0123456789;") != std::string_view::npos) continue;
    if (key == "ms") {
      colors.match = value;
      // Makes the order of the keys irrelevant: "ms=32:mt=31" and "mt=31:ms=32" both end with 32.
      matchBySelected = true;
    } else if (key == "mt" && !matchBySelected) {
      colors.match = value;
    } else if (key == "fn") {
      colors.catalog = value;
    }
  }
  return colors;
}

}  // namespace cli
