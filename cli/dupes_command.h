// diskarta-cli dupes: the files that sit on more than one catalog of the shelf.
#pragma once

#include <string>
#include <vector>

#include "cli/command.h"

namespace cli {

int runDupes(const std::vector<std::string> &arguments, Streams &streams);

}  // namespace cli
