// The forms of output a subcommand offers, and its --format read from the choices its definition
// lists: the names a subcommand accepts are those its --help, completion and manual name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "catalog/entry_rows.h"
#include "cli/command_definitions.h"

namespace cli {

enum class OutputFormat { kText, kTsv, kCsv, kJson };

// The rows' form of a machine-readable format (TSV for text, which has rows of its own).
catalog::RowForm rowFormOf(OutputFormat format);

// "text", "tsv", "csv", "json"; nothing for any other name.
std::optional<OutputFormat> outputFormatNamed(std::string_view name);

// The value of `command`'s --format when it is one of the option's choices; the first choice when
// none is given and `required` is false. Nothing, with `error` naming the choices, otherwise.
std::optional<std::string> chosenFormatName(const ParsedOptions &options, const CommandDefinition &command,
                                            std::string &error, bool required = false);
// The same as an OutputFormat.
std::optional<OutputFormat> chosenFormat(const ParsedOptions &options, const CommandDefinition &command,
                                         std::string &error);

}  // namespace cli
