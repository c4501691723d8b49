#include "cli/manual_page.h"

#include <cstdio>

#include "cli/command_definitions.h"

namespace cli {

namespace {

// A name as roff prints it: every "-" a minus sign, as options are typed.
std::string roffName(std::string_view name) {
  std::string text;
  for (const char c : name) {
    if (c == '-') text += '\\';
    text += c;
  }
  return text;
}

std::string optionHead(const OptionRule &option) {
  const std::string longName = "\\-\\-" + roffName(option.longName);
  const std::string value = option.manualValue ? option.manualValue : "VALUE";
  if (!option.choices.empty()) return ".BI " + longName + "= " + value + "\n";
  std::string names = option.shortName != 0 ? "\\-" + std::string(1, option.shortName) + " \", \" " + longName : longName;
  if (!option.takesValue) return (option.shortName != 0 ? ".BR " : ".B ") + names + "\n";
  return ".BR " + names + " \" \\fI" + value + "\\fR\"\n";
}

std::string choiceList(const std::vector<Choice> &choices) {
  bool described = false;
  for (const Choice &choice : choices) described = described || choice.manual != nullptr;
  if (!described) {
    std::string text = "One of";
    for (std::size_t i = 0; i < choices.size(); ++i)
      text += std::string(i == 0 ? " " : i + 1 == choices.size() ? " or " : ", ") + "\\fB" + choices[i].name + "\\fR";
    return text + (choices.size() > 0 ? "; the first is the default.\n" : ".\n");
  }
  std::string text = ".RS\n";
  for (const Choice &choice : choices)
    text += ".TP\n.B " + roffName(choice.name) + "\n" + (choice.manual ? choice.manual : "") + "\n";
  return text + ".RE\n";
}

std::string optionEntries(const std::vector<OptionRule> &options) {
  std::string text;
  for (const OptionRule &option : options) {
    if (option.manual == nullptr && option.choices.empty()) continue;
    text += ".TP\n" + optionHead(option);
    if (option.manual) text += std::string(option.manual) + "\n";
    if (!option.choices.empty()) text += choiceList(option.choices);
  }
  return text;
}

std::string synopsis() {
  std::string text;
  for (const CommandDefinition &command : commandDefinitions()) {
    text += ".B diskarta\\-cli\n.RB [ \\-C\n.IR DIR ]\n.B " + std::string(command.name) + "\n";
    bool options = false;
    for (const OptionRule &option : command.options) options = options || option.manual || !option.choices.empty();
    if (options) text += ".RI [ OPTIONS ]\n";
    if (*command.manualOperands != '\0') text += std::string(command.manualOperands) + "\n";
    text += ".br\n";
  }
  return text + ".B diskarta\\-cli\n.RB [ \\-\\-help | \\-\\-version ]\n";
}

// What a template line stands for; the line itself when it is no marker.
std::string expanded(std::string_view line) {
  if (line == "@SYNOPSIS@") return synopsis();
  if (line.starts_with("@OPTIONS ") && line.ends_with("@")) {
    const std::string_view name = line.substr(9, line.size() - 10);
    if (name == "common") return optionEntries(commonOptions());
    return optionEntries(definitionOf(name).options);
  }
  return std::string(line) + "\n";
}

// The letter a terminal without a character shows in its place: the Czech and Slovak letters
// without their marks; anything else a question mark.
char asciiFallback(char32_t c) {
  constexpr std::u32string_view kLetters = U"áäčďéěíĺľňóôŕřšťúůýžÁÄČĎÉĚÍĹĽŇÓÔŔŘŠŤÚŮÝŽ";
  constexpr std::string_view kAscii = "aacdeeillnoorrstuuyzAACDEEILLNOORRSTUUYZ";
  const std::size_t at = kLetters.find(c);
  if (at != std::u32string_view::npos) return kAscii[at];
  return c == U'ß' ? 's' : '?';
}

// Every character beyond ASCII as groff's \[uXXXX], with a fallback for a terminal that lacks
// it (man in the C locale), so that neither a warning nor a lost letter comes of it.
std::string asciiPage(const std::string &page) {
  std::string text, fallbacks;
  std::u32string seen;
  for (std::size_t i = 0; i < page.size(); ++i) {
    const auto byte = static_cast<unsigned char>(page[i]);
    if (byte < 0x80) {
      text += char(byte);
      continue;
    }
    const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    char32_t c = byte & (0x7F >> length);
    for (int k = 1; k < length && i + 1 < page.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(page[++i]) & 0x3F);
    char name[16];
    std::snprintf(name, sizeof name, "\\[u%04X]", unsigned(c));
    text += name;
    if (seen.find(c) != std::u32string::npos) continue;
    seen += c;
    fallbacks += std::string(".fchar ") + name + " " + asciiFallback(c) + "\n";
  }
  // The fallbacks go after the title line, before any text.
  const std::size_t title = text.find("\n.TH ");
  const std::size_t afterTitle = title == std::string::npos ? 0 : text.find('\n', title + 1) + 1;
  return text.substr(0, afterTitle) + fallbacks + text.substr(afterTitle);
}

}  // namespace

std::string manualPage(std::string_view manualTemplate) {
  std::string page;
  while (!manualTemplate.empty()) {
    const std::size_t end = manualTemplate.find('\n');
    page += expanded(manualTemplate.substr(0, end));
    manualTemplate.remove_prefix(end == std::string_view::npos ? manualTemplate.size() : end + 1);
  }
  return asciiPage(page);
}

}  // namespace cli
