// The bash completion of diskarta-cli, made from the tables of options (command_definitions.h).
#pragma once

#include <string>

namespace cli {

// The whole script, as installed into bash-completion's folder.
std::string bashCompletion();

}  // namespace cli
