// diskarta-cli diff: the change report between two catalog files; and the report's printing,
// which `update` shares.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog_diff.h"
#include "cli/command.h"
#include "cli/output_format.h"

namespace cli {

// Prints the report; returns kFound when nothing changed, kNothing when something did (the
// diff convention: 0 same, 1 different).
// `briefWhenSame`: the text form of no change at all is one line (an update run by a scheduled
// job then has nothing worth reading to say).
int printDiffReport(const catalog::CatalogDiff &diff, OutputFormat format, Streams &streams, bool briefWhenSame = false);

int runDiff(const std::vector<std::string> &arguments, Streams &streams);

}  // namespace cli
