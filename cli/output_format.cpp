/*
 * Turns a subcommand's --format value into an OutputFormat in two steps: the text is checked
 * against the choices in the command's own definition, then the accepted name is looked up in one
 * table. A new format therefore needs a row in that table as well as a place among the choices, as
 * chosenFormat gives nothing when either lacks it.
 */
#include "cli/output_format.h"

namespace cli {

namespace {

constexpr struct {
  OutputFormat format;
  std::string_view name;
} kFormats[] = {
    {OutputFormat::kText, "text"}, {OutputFormat::kTsv, "tsv"}, {OutputFormat::kCsv, "csv"}, {OutputFormat::kJson, "json"}};

const std::vector<Choice> &formatChoices(const CommandDefinition &command) {
  // Static because a reference to it is returned and must outlive the call.
  static const std::vector<Choice> kNone;
  for (const OptionRule &option : command.options)
    if (std::string_view(option.longName) == "format") return option.choices;
  return kNone;
}

// "(text, csv, json)"
std::string namesOf(const std::vector<Choice> &choices) {
  std::string names;
  // The separator goes before each name but the first, so two choices give "(text, json)" and an
  // empty list "()".
  for (const Choice &choice : choices) names += (names.empty() ? "" : ", ") + std::string(choice.name);
  return "(" + names + ")";
}

}  // namespace

catalog::RowForm rowFormOf(OutputFormat format) {
  return format == OutputFormat::kJson ? catalog::RowForm::kJson
         : format == OutputFormat::kCsv ? catalog::RowForm::kCsv
                                        : catalog::RowForm::kTsv;
}

std::optional<OutputFormat> outputFormatNamed(std::string_view name) {
  for (const auto &f : kFormats)
    if (name == f.name) return f.format;
  return std::nullopt;
}

std::optional<std::string> chosenFormatName(const ParsedOptions &options, const CommandDefinition &command,
                                            std::string &error, bool required) {
  const std::vector<Choice> &choices = formatChoices(command);
  const std::optional<std::string> given = options.last("format");
  if (!given) {
    // The order of choices in the definition decides the default; front() needs the check for an
    // empty list before it.
    if (!required && !choices.empty()) return choices.front().name;
    error = "chybí --format " + namesOf(choices);
    return std::nullopt;
  }
  for (const Choice &choice : choices)
    if (*given == choice.name) return given;
  error = "neznámý formát „" + *given + "“ " + namesOf(choices);
  return std::nullopt;
}

std::optional<OutputFormat> chosenFormat(const ParsedOptions &options, const CommandDefinition &command,
                                         std::string &error) {
  const std::optional<std::string> name = chosenFormatName(options, command, error);
  return name ? outputFormatNamed(*name) : std::nullopt;
}

}  // namespace cli
