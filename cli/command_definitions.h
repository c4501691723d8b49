// Every subcommand defined once: its options (see OptionRule), its operands, its help texts and
// its manual's words. --help, the bash completion and the manual page are made from these tables
// (diskarta-cli --generate=complete-bash | man), so that none of them can tell another story.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"

namespace cli {

struct CommandDefinition {
  const char *name;
  const char *summary;         // one Czech line for the overview of --help
  const char *operands;        // the operands in the Czech usage line ("VZOR...")
  const char *manualOperands;  // the same in the manual's SYNOPSIS, roff ("\fIPATTERN\fR...")
  const char *intro;           // Czech lines between the usage line and the options
  const char *footer;          // Czech lines after the options (exit status)
  std::vector<OptionRule> options;
  std::vector<Completion> operandCompletions;  // by position; the last one repeats
};

// In the order --help lists them.
const std::vector<CommandDefinition> &commandDefinitions();
// The definition of a subcommand that exists.
const CommandDefinition &definitionOf(std::string_view name);

// The options that stand before the subcommand (-C, --help, --version).
const std::vector<OptionRule> &commonOptions();

// A subcommand's --help: usage, intro, one line an option (with its choices), footer.
std::string helpOf(const CommandDefinition &command);
// The option lines alone, as --help gives them.
std::string optionLines(const std::vector<OptionRule> &options);

}  // namespace cli
