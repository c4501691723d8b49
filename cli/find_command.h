#pragma once

#include <string>
#include <vector>

#include "cli/command.h"

namespace cli {

// find [options] PATTERN...: the search dialog's all-catalog search from the terminal.
int runFind(const std::vector<std::string> &arguments, Streams &streams);

}  // namespace cli
