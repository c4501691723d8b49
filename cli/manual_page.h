// diskarta-cli's manual page, made from a template and the tables of options
// (command_definitions.h): the template's line "@SYNOPSIS@" becomes every subcommand's synopsis,
// "@OPTIONS common@" the options before the subcommand, "@OPTIONS NAME@" those of NAME.
#pragma once

#include <string>
#include <string_view>

namespace cli {

std::string manualPage(std::string_view manualTemplate);

}  // namespace cli
