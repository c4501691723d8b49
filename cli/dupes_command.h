// diskarta-cli dupes: the files that sit on more than one catalog of the shelf.
#pragma once

#include <string>
#include <vector>

#include "catalog/duplicates.h"
#include "cli/command.h"

namespace cli {

// The catalogs of the working directory in the shelf's order, or those named (as bytes or as
// the shelf shows them).
std::vector<std::string> scopeOf(const std::vector<std::string> &named);

// Names on standard error each catalog that the content key could not compare, and why.
void reportNotCompared(Streams &streams, const catalog::DuplicateResult &result, const std::vector<std::string> &scope);

int runDupes(const std::vector<std::string> &arguments, Streams &streams);

}  // namespace cli
