#pragma once

#include <string>
#include <vector>

#include "cli/command.h"

namespace cli {

// list [--format=tsv|json]: the shelf's catalogs in its order, with description and owner.
int runList(const std::vector<std::string> &arguments, Streams &streams);

}  // namespace cli
