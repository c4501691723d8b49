#pragma once

#include <string>
#include <vector>

#include "cli/command.h"

namespace cli {

// scan [--description TEXT] [--owner TEXT] NAME MOUNTPOINT|LETTER|DIRECTORY: reads a drive or a
// directory into NAME.cd as the new-catalog dialog does.
int runScan(const std::vector<std::string> &arguments, Streams &streams);

}  // namespace cli
