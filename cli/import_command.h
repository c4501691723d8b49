// diskarta-cli import: a catalog from an ncdu JSON export.
#pragma once

#include <string>
#include <vector>

#include "cli/command.h"

namespace cli {

int runImport(const std::vector<std::string> &arguments, Streams &streams);

}  // namespace cli
