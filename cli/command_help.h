// What every subcommand says the same way: its help, a wrong command line, a catalog's error.
#pragma once

#include <string>

#include "cli/command.h"
#include "platform/io_error.h"

namespace cli {

// Prints a subcommand's help on the output; returns kFound.
int printHelp(Streams &streams, const std::string &help);

// "diskarta-cli: MESSAGE" and a pointer to the subcommand's help; returns kFailure.
int failWithUsage(Streams &streams, const std::string &message, const std::string &command);

// "katalog „NAME“: REASON", the name decoded for display.
std::string catalogError(const std::string &name, const platform::IoError &error);

}  // namespace cli
