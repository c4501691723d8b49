// diskarta-cli export: a catalog in ncdu's, Everything's, QDirStat's or a CSV file's format.
#pragma once

#include <string>
#include <vector>

#include "cli/command.h"

namespace cli {

int runExport(const std::vector<std::string> &arguments, Streams &streams);

}  // namespace cli
