#pragma once

#include <string>
#include <vector>

#include "cli/command.h"

namespace cli {

// watch [--scan-new] [--update] [--owner TEXT]: runs until SIGTERM or Ctrl+C, and reads each disc
// mounted meanwhile: an unknown one into a new catalog named for it, a known one (with --update)
// into its catalog again.
int runWatch(const std::vector<std::string> &arguments, Streams &streams);

}  // namespace cli
