#pragma once

#include <string>
#include <vector>

#include "cli/command.h"

namespace cli {

// info [--format=text|json] NAME: what one catalog holds, read whole.
int runInfo(const std::vector<std::string> &arguments, Streams &streams);

}  // namespace cli
