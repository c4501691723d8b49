#pragma once

#include <string>
#include <vector>

#include "cli/command.h"

namespace cli {

// drives [--format=text|json]: the drive letters that scan and update take, with their mount
// points, as the new-catalog dialog lists them.
int runDrives(const std::vector<std::string> &arguments, Streams &streams);

}  // namespace cli
