// The value of a size option (--min-size, --max-size) of any subcommand, read by the one reader
// of typed sizes, so that a size one subcommand takes every other takes too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/options.h"

namespace cli {

// `size` becomes the option's last value when it is given; false, with `error` set in Czech,
// when that value is no size.
bool readSizeOption(const ParsedOptions &options, const char *name, std::optional<std::uint64_t> &size,
                    std::string &error);

}  // namespace cli
