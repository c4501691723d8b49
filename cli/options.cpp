#include "cli/options.h"

#include <algorithm>

namespace cli {

namespace {

const OptionSpec *findLong(const std::vector<OptionSpec> &specs, const std::string &name) {
  const auto found = std::find_if(specs.begin(), specs.end(), [&](const OptionSpec &s) { return name == s.longName; });
  return found == specs.end() ? nullptr : &*found;
}

const OptionSpec *findShort(const std::vector<OptionSpec> &specs, char name) {
  const auto found = std::find_if(specs.begin(), specs.end(), [&](const OptionSpec &s) { return s.shortName == name; });
  return found == specs.end() ? nullptr : &*found;
}

}  // namespace

std::optional<std::string> ParsedOptions::last(const std::string &name) const {
  const auto found = values.find(name);
  if (found == values.end() || found->second.empty()) return std::nullopt;
  return found->second.back();
}

const std::vector<std::string> &ParsedOptions::all(const std::string &name) const {
  static const std::vector<std::string> kNone;
  const auto found = values.find(name);
  return found == values.end() ? kNone : found->second;
}

std::optional<ParsedOptions> parseOptions(const std::vector<std::string> &arguments,
                                          const std::vector<OptionSpec> &specs, std::string &error) {
  ParsedOptions parsed;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string &argument = arguments[i];
    if (argument == "--") {
      parsed.operands.insert(parsed.operands.end(), arguments.begin() + std::ptrdiff_t(i) + 1, arguments.end());
      break;
    }
    if (argument.size() > 2 && argument.starts_with("--")) {
      const std::size_t equals = argument.find('=');
      const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
      const OptionSpec *spec = findLong(specs, name);
      if (spec == nullptr) {
        error = "neznámý přepínač --" + name;
        return std::nullopt;
      }
      std::vector<std::string> &values = parsed.values[name];
      if (!spec->takesValue) {
        if (equals != std::string::npos) {
          error = "přepínač --" + name + " nemá hodnotu";
          return std::nullopt;
        }
        values.emplace_back();
      } else if (equals != std::string::npos) {
        values.push_back(argument.substr(equals + 1));
      } else if (i + 1 < arguments.size()) {
        values.push_back(arguments[++i]);
      } else {
        error = "přepínač --" + name + " potřebuje hodnotu";
        return std::nullopt;
      }
      continue;
    }
    if (argument.size() > 1 && argument[0] == '-') {
      for (std::size_t at = 1; at < argument.size(); ++at) {
        const OptionSpec *spec = findShort(specs, argument[at]);
        if (spec == nullptr) {
          error = std::string("neznámý přepínač -") + argument[at];
          return std::nullopt;
        }
        std::vector<std::string> &values = parsed.values[spec->longName];
        if (!spec->takesValue) {
          values.emplace_back();
          continue;
        }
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

std::optional<ParsedOptions> parseSubcommand(const std::vector<std::string> &arguments,
                                             const std::vector<OptionSpec> &specs, const char *help, Streams &streams,
                                             int &status) {
  std::string error;
  std::optional<ParsedOptions> options = parseOptions(arguments, specs, error);
  if (!options) {
    status = fail(streams, error);
  } else if (options->has("help")) {
    std::fputs(help, streams.out);
    status = kFound;
    options.reset();
  }
  return options;
}

}  // namespace cli
