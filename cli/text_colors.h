// The colours of the text form at a terminal: the catalog's name, the path and the matched text,
// with grep's GREP_COLORS read for the keys it shares (mt and ms the match, fn the catalog's name),
// as grep and ripgrep users have them set.
#pragma once

#include <string>
#include <string_view>

namespace cli {

struct TextColors {
  std::string catalog = "35";  // SGR parameters: magenta
  std::string path = "34";     // blue
  std::string match = "01;31";  // bold red, grep's default

  // "\x1b[" + parameters + "m"
  static std::string start(std::string_view parameters);
  static constexpr const char *kEnd = "\x1b[0m";
};

// The default colours with those GREP_COLORS (`value`, or none when null) sets: colon-separated
// KEY=PARAMETERS, the parameters only digits and semicolons; any other entry is passed over.
TextColors textColorsFrom(const char *grepColors);

}  // namespace cli
