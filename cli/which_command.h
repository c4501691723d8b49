#pragma once

#include <string>
#include <vector>

#include "cli/command.h"

namespace cli {

// which MOUNTPOINT|LETTER: the catalogs whose disc card knows the volume there.
int runWhich(const std::vector<std::string> &arguments, Streams &streams);

}  // namespace cli
