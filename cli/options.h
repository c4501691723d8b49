// GNU-style options of one subcommand: --long, --long=VALUE, --long VALUE, -s, -sVALUE,
// -s VALUE, grouped short flags (-c0), and "--" before operands that begin with a dash.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/command.h"

namespace cli {

// What bash completion offers for an option's value or an operand.
enum class Completion { kNothing, kChoices, kCatalog, kFile, kDirectory, kCatalogFile };

// One value of an option that takes one of a list.
struct Choice {
  const char *name;
  const char *help = nullptr;    // Czech, for --help
  const char *manual = nullptr;  // English roff, for the manual page
};

// One option, defined once: its parsing, its line of --help, its bash completion and its entry
// in the manual page all come from here.
struct OptionRule {
  const char *longName;  // without the dashes
  char shortName;        // 0 when there is none
  bool takesValue;
  const char *value = nullptr;        // the value's Czech name in --help ("N", "FORMÁT")
  const char *help = nullptr;         // Czech, one line or more
  const char *manualValue = nullptr;  // the value's name in the manual ("N", "FORMAT")
  const char *manual = nullptr;       // English roff paragraph; nullptr: not in the manual
  std::vector<Choice> choices = {};
  Completion completion = Completion::kNothing;
};

struct ParsedOptions {
  std::map<std::string, std::vector<std::string>> values;  // by long name, in the order given
  std::vector<std::string> operands;

  bool has(const std::string &name) const { return values.count(name) != 0; }
  // The last value given, as a later option overrides an earlier one.
  std::optional<std::string> last(const std::string &name) const;
  const std::vector<std::string> &all(const std::string &name) const;
};

// Parses `arguments` by `rules`; on an unknown option or a missing value, returns nullopt and
// sets `error` to a Czech message.
std::optional<ParsedOptions> parseOptions(const std::vector<std::string> &arguments,
                                          const std::vector<OptionRule> &rules, std::string &error);

// A subcommand's start: its options parsed by `rules`, `help` printed for --help. nullopt when
// the subcommand has ended there, with `status` its exit status (a wrong option reported).
std::optional<ParsedOptions> parseSubcommand(const std::vector<std::string> &arguments,
                                             const std::vector<OptionRule> &rules, const std::string &help, Streams &streams,
                                             int &status);

}  // namespace cli
