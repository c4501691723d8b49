// find's options that narrow a search, read into the core's search filter.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalog/search_filter.h"
#include "cli/options.h"

namespace cli {

// The filter that --not PATTERN (repeatable), --min-size and --max-size SIZE (bytes, or k, M, G
// as powers of 1024; inclusive), --newer and --older DATE (yyyy-mm-dd: on that day or later,
// before that day), --type GROUP (repeatable), --files and --dirs (both: either kind) ask for;
// nullopt with `error` set (in Czech) for a value that cannot be read.
std::optional<catalog::SearchFilterSettings> filterSettingsOf(const ParsedOptions &options, std::string &error);

}  // namespace cli
