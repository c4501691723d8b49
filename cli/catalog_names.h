// A catalog named on the command line: as its bytes, or as the shelf shows its name.
#pragma once

#include <string>
#include <vector>

namespace cli {

// The shelf's catalog that `typed` names: the one whose name has exactly these bytes, else the
// first in shelf order whose name reads as `typed` (a Windows-1250 name typed in UTF-8), else
// `typed` itself, which then names no catalog.
std::string catalogNamed(const std::string &typed, const std::vector<std::string> &shelf);

// The same over the shelf of the working directory: how every subcommand that takes one catalog
// name finds it, so that each takes the name as `list` prints it.
std::string shelfCatalogNamed(const std::string &typed);

}  // namespace cli
