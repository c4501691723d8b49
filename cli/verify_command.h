#pragma once

#include <string>
#include <vector>

#include "cli/command.h"

namespace cli {

// verify [--format text|json] NAME MOUNTPOINT|LETTER|DIRECTORY: reads every file that has a
// checksum in NAME.cd.sha256 again and reports what differs.
int runVerify(const std::vector<std::string> &arguments, Streams &streams);

}  // namespace cli
