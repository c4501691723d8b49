/*
 * Parses a subcommand's arguments against its table of option rules in one pass from left to
 * right. Values are gathered under the option's long name, whichever spelling was typed, and
 * everything else becomes an operand in the order given. The first mistake ends the parsing with a
 * message and no result, so callers never see half-parsed options.
 */
#include "cli/options.h"

#include <algorithm>

namespace cli {

namespace {

// The pointer leads into `rules` and is valid only as long as that vector is unchanged.
const OptionRule *findLong(const std::vector<OptionRule> &rules, const std::string &name) {
  const auto found = std::find_if(rules.begin(), rules.end(), [&](const OptionRule &s) { return name == s.longName; });
  return found == rules.end() ? nullptr : &*found;
}

const OptionRule *findShort(const std::vector<OptionRule> &rules, char name) {
  const auto found = std::find_if(rules.begin(), rules.end(), [&](const OptionRule &s) { return s.shortName == name; });
  return found == rules.end() ? nullptr : &*found;
}

}  // namespace

// The last occurrence wins when an option is repeated. An option without a value gives an empty
// string, not nothing.
std::optional<std::string> ParsedOptions::last(const std::string &name) const {
  const auto found = values.find(name);
  if (found == values.end() || found->second.empty()) return std::nullopt;
  return found->second.back();
}

const std::vector<std::string> &ParsedOptions::all(const std::string &name) const {
  // A static empty vector lets the method return a reference even for an option that was not
  // given.
  static const std::vector<std::string> kNone;
  const auto found = values.find(name);
  return found == values.end() ? kNone : found->second;
}

std::optional<ParsedOptions> parseOptions(const std::vector<std::string> &arguments,
                                          const std::vector<OptionRule> &rules, std::string &error) {
  ParsedOptions parsed;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string &argument = arguments[i];
    if (argument == "--") {
      parsed.operands.insert(parsed.operands.end(), arguments.begin() + std::ptrdiff_t(i) + 1, arguments.end());
      break;
    }
    // The first "=" splits name from value: "--format=json" has it at 8, so the name is the 6
    // characters from 2 and the value starts at 9. Later "=" signs belong to the value.
    if (argument.size() > 2 && argument.starts_with("--")) {
      const std::size_t equals = argument.find('=');
      const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
      const OptionRule *rule = findLong(rules, name);
      if (rule == nullptr) {
        error = "neznámý přepínač --" + name;
        return std::nullopt;
      }
      std::vector<std::string> &values = parsed.values[name];
      if (!rule->takesValue) {
        if (equals != std::string::npos) {
          error = "přepínač --" + name + " nemá hodnotu";
          return std::nullopt;
        }
        values.emplace_back();
      } else if (equals != std::string::npos) {
        values.push_back(argument.substr(equals + 1));
      } else if (i + 1 < arguments.size()) {
        // The next argument is taken whatever it looks like, even one that starts with a dash, and
        // the loop then skips it.
        values.push_back(arguments[++i]);
      } else {
        error = "přepínač --" + name + " potřebuje hodnotu";
        return std::nullopt;
      }
      continue;
    }
    // A lone "-" fails the size test and is kept as an operand.
    if (argument.size() > 1 && argument[0] == '-') {
      for (std::size_t at = 1; at < argument.size(); ++at) {
        const OptionRule *rule = findShort(rules, argument[at]);
        if (rule == nullptr) {
          error = std::string("neznámý přepínač -") + argument[at];
          return std::nullopt;
        }
        std::vector<std::string> &values = parsed.values[rule->longName];
        if (!rule->takesValue) {
          values.emplace_back();
          continue;
        }
        // Letters may be joined until one takes a value; that one uses the rest of the argument
        // or, if nothing is left, the next argument. Either way the argument is used up, hence the
        // break below.
        if (at + 1 < argument.size()) {
          values.push_back(argument.substr(at + 1));
        } else if (i + 1 < arguments.size()) {
          values.push_back(arguments[++i]);
        } else {
          error = std::string("přepínač -") + argument[at] + " potřebuje hodnotu";
          return std::nullopt;
        }
        break;
      }
      continue;
    }
    parsed.operands.push_back(argument);
  }
  return parsed;
}

// An empty result means the caller should return `status` at once, after an error or after help
// was printed; otherwise `status` is left as it was. Help is looked for only after a successful
// parse, so a wrong option beside --help is still an error.
std::optional<ParsedOptions> parseSubcommand(const std::vector<std::string> &arguments,
                                             const std::vector<OptionRule> &rules, const std::string &help, Streams &streams,
                                             int &status) {
  std::string error;
  std::optional<ParsedOptions> options = parseOptions(arguments, rules, error);
  if (!options) {
    status = fail(streams, error);
  } else if (options->has("help")) {
    std::fputs(help.c_str(), streams.out);
    status = kFound;
    options.reset();
  }
  return options;
}

}  // namespace cli
