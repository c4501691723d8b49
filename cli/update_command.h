// diskarta-cli update: reads a drive anew into an existing catalog and prints what changed.
#pragma once

#include <string>
#include <vector>

#include "cli/command.h"

namespace cli {

int runUpdate(const std::vector<std::string> &arguments, Streams &streams);

}  // namespace cli
