#pragma once

#include <string>
#include <vector>

#include "cli/command.h"

namespace cli {

// card NAME [--set KEY=VALUE]... [--format=text|json]: the disc card of a catalog, its user's
// fields changed with --set.
int runCard(const std::vector<std::string> &arguments, Streams &streams);

}  // namespace cli
