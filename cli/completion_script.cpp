/*
 * Builds the bash completion script as one string. A fixed head finds the shelf folder and the
 * subcommand among the typed words; after it come generated branches, one for the words before a
 * subcommand and a case for each subcommand, written from the tables of options. The helpers
 * return pieces of shell text that bashCompletion joins in order. The generated pieces read
 * variables that the head sets (cur, prev, split, dir, command, at), so a name changed on one side
 * must change on the other.
 */
#include "cli/completion_script.h"

#include "cli/command_definitions.h"

namespace cli {

namespace {

// The script's fixed part: catalog names of the shelf folder, quoted for the shell, and how the
// shelf folder and the subcommand are found among the words typed.
constexpr const char *kHead = R"bash(# bash completion of diskarta-cli: subcommands, their options and values, and the catalog
# names of the shelf folder (the current directory, or the one given with -C/--directory).
# Made by the build from the program's tables of options; needs the bash-completion package.

_diskarta_cli_catalogs() {
  local dir=$1 cur=$2 file name
  for file in "$dir"/*.cd; do
    [[ -f $file ]] || continue
    name=${file##*/}
    name=${name%.cd}
    [[ $name == "$cur"* ]] && COMPREPLY+=("$(printf '%q' "$name")")
  done
}

# The words after the subcommand that are operands, not options or their values: how many
# stand before the cursor.
_diskarta_cli_operands() {
  local from=$1 valued=$2 count=0 i
  for ((i = from; i < cword; i++)); do
    case ${words[i]} in
      --) ;;
      --*=*) ;;
      -*) [[ " $valued " == *" ${words[i]} "* ]] && ((i++)) ;;
      *) ((count++)) ;;
    esac
  done
  echo $count
}

_diskarta_cli() {
  local cur prev words cword split
  # -s: --format=j is the option --format and the value j, the part readline replaces.
  _init_completion -s || return

  local dir=. command="" at i
  for ((i = 1; i < cword; i++)); do
    case ${words[i]} in
      -C | --directory) ((i++)); dir=${words[i]} ;;
      --directory=*) dir=${words[i]#--directory=} ;;
      -C?*) dir=${words[i]#-C} ;;
      -*) ;;
      *) command=${words[i]}; at=$((i + 1)); break ;;
    esac
  done
  dir=${dir/#\~/$HOME}
)bash";

// Joins with single spaces and escapes nothing. The result lands between double quotes in the
// script, so a word must not hold a space, a quote or a dollar sign.
std::string quotedWords(const std::vector<std::string> &words) {
  std::string text;
  for (const std::string &word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// The shell words that complete a value or an operand of one kind.
std::string completing(Completion kind, const std::vector<Choice> &choices) {
  switch (kind) {
    case Completion::kChoices: {
      std::vector<std::string> names;
      for (const Choice &choice : choices) names.push_back(choice.name);
      // compgen keeps the words that begin with what is typed: of "text json", a typed "j" leaves
      // "json".
      return "COMPREPLY=($(compgen -W \"" + quotedWords(names) + "\" -- \"$cur\"))";
    }
    case Completion::kCatalog:
      return "_diskarta_cli_catalogs \"$dir\" \"$cur\"";
    case Completion::kFile:
      return "_filedir";
    case Completion::kDirectory:
      return "_filedir -d";
    case Completion::kCatalogFile:
      // With an extension, _filedir offers the files that end in it, and folders to go down into.
      return "_filedir cd";
    case Completion::kNothing:
      break;
  }
  // The shell's command that does nothing: the word gets no suggestions.
  return ":";
}

// The option words: a long option with a list of values ends with "=", the others stand alone.
std::vector<std::string> optionWords(const std::vector<OptionRule> &options) {
  std::vector<std::string> words;
  for (const OptionRule &option : options)
    words.push_back(std::string("--") + option.longName + (option.choices.empty() ? "" : "="));
  return words;
}

// The options that take a value, by every name they have.
std::vector<std::string> valuedNames(const std::vector<OptionRule> &options) {
  // These names go to _diskarta_cli_operands, which skips the word after each of them. A name left
  // out here would have its value counted as an operand, and the operands after it would be
  // completed as the wrong kind.
  std::vector<std::string> names;
  for (const OptionRule &option : options) {
    if (!option.takesValue) continue;
    if (option.shortName != 0) names.push_back(std::string("-") + option.shortName);
    names.push_back(std::string("--") + option.longName);
  }
  return names;
}

// The case of $prev: an option whose value is being typed.
std::string valueCases(const std::vector<OptionRule> &options, const std::string &indent) {
  std::string text = indent + "case $prev in\n";
  for (const OptionRule &option : options) {
    if (!option.takesValue) continue;
    std::string names = std::string("--") + option.longName;
    if (option.shortName != 0) names = std::string("-") + option.shortName + " | " + names;
    // An option whose value cannot be suggested still gets a branch that returns, or its value
    // would be completed as an option or operand. A file option with the names "o" and "out" would
    // give "-o | --out) _filedir; return ;;".
    const std::string reply = option.completion == Completion::kNothing ? "" : completing(option.completion, option.choices) + "; ";
    text += indent + "  " + names + ") " + reply + "return ;;\n";
  }
  return text + indent + "esac\n";
}

std::string optionReply(const std::vector<OptionRule> &options, const std::string &indent) {
  // When the first reply ends with "=", the space after it is suppressed so that the value can be
  // typed straight on. The "-" in ${COMPREPLY-} covers the case of no reply at all.
  return indent + "COMPREPLY=($(compgen -W \"" + quotedWords(optionWords(options)) + "\" -- \"$cur\"))\n" + indent +
         "[[ ${COMPREPLY-} == *= ]] && compopt -o nospace\n";
}

std::string commandCase(const CommandDefinition &command) {
  std::string text = std::string("    ") + command.name + ")\n";
  text += valueCases(command.options, "      ");
  // split is true when the word had the form --name=value. No branch above took it if this line is
  // reached, and going on would offer options or operands as the value.
  text += "      $split && return\n";
  text += "      if [[ $cur == -* ]]; then\n" + optionReply(command.options, "        ") + "        return\n      fi\n";
  const std::vector<Completion> &operands = command.operandCompletions;
  bool any = false;
  // Without an operand worth completing the whole inner case is left out. The test also guards
  // operands.back() below, which needs a list that is not empty.
  for (const Completion kind : operands) any = any || kind != Completion::kNothing;
  if (any) {
    text += "      case $(_diskarta_cli_operands \"$at\" \"" + quotedWords(valuedNames(command.options)) + "\") in\n";
    // Each kind but the last gets the number of operands standing before the cursor; the last goes
    // under "*" and so serves all later operands too. Two kinds give the branches "0" and "*", a
    // single kind only "*".
    for (std::size_t i = 0; i + 1 < operands.size(); ++i)
      text += "        " + std::to_string(i) + ") " + completing(operands[i], {}) + " ;;\n";
    text += "        *) " + completing(operands.back(), {}) + " ;;\n      esac\n";
  }
  return text + "      ;;\n";
}

}  // namespace

std::string bashCompletion() {
  std::string text = kHead;
  // The state before a subcommand is typed: common options, their values, or the subcommand names.
  // The block ends with a return, so the case after it runs only when $command is set.
  text += "\n  if [[ -z $command ]]; then\n";
  text += valueCases(commonOptions(), "    ");
  text += "    $split && return\n";
  text += "    if [[ $cur == -* ]]; then\n" + optionReply(commonOptions(), "      ") + "    else\n";
  std::vector<std::string> names;
  for (const CommandDefinition &command : commandDefinitions()) names.push_back(command.name);
  text += "      COMPREPLY=($(compgen -W \"" + quotedWords(names) + "\" -- \"$cur\"))\n    fi\n    return\n  fi\n\n";
  text += "  case $command in\n";
  for (const CommandDefinition &command : commandDefinitions()) text += commandCase(command);
  // The brace closes the function that the head opened.
  text += "  esac\n} && complete -F _diskarta_cli diskarta-cli\n";
  return text;
}

}  // namespace cli
