// diskarta-cli coverage: the files of one catalog whose content no other catalog holds.
#pragma once

#include <string>
#include <vector>

#include "cli/command.h"

namespace cli {

int runCoverage(const std::vector<std::string> &arguments, Streams &streams);

}  // namespace cli
