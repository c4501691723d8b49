/*
 * Prints a catalog's disc card as text or JSON, or changes its user's fields when --set is given.
 * runCard checks the operands and the format first, then finds the catalog on the shelf; the --set
 * branch returns without printing the card. Both printers walk the same field tables for the known
 * keys and then the card's own lines for the rest, where isKnown keeps a known key from appearing
 * again.
 */
#include "cli/card_command.h"

#include <stdexcept>

#include "catalog/catalog_files.h"
#include "catalog/disc_card_shelf.h"
#include "catalog/name_encoding.h"
#include "catalog/text_fields.h"
#include "cli/catalog_names.h"
#include "cli/command_definitions.h"
#include "cli/command_help.h"
#include "cli/options.h"
#include "cli/output_format.h"
#include "platform/file_ops.h"

namespace cli {

namespace {

namespace key = catalog::card_key;

bool isNumberKey(std::string_view k) { return k == key::kCapacity || k == key::kFree || k == key::kScanSeconds; }
// Keys whose empty value is null in JSON: a fact not known, rather than an empty text.
bool isNullWhenEmpty(std::string_view k) { return isNumberKey(k) || k == key::kScanned; }

// The JSON key of a card key: "lent-to" as "lent_to".
std::string jsonKey(std::string_view k) {
  std::string name(k);
  for (char &c : name)
    if (c == '-') c = '_';
  return name;
}

void appendValue(std::string &out, std::string_view k, const std::string &value) {
  // Only a value of digits and dots goes out bare, such as 12.5; one like "-1" or "12 s" becomes a
  // quoted text, which keeps the object readable, and an empty one falls through to null.
  if (isNumberKey(k) && !value.empty() && value.find_first_not_of("0123456789.") == std::string::npos)
    out += "\"" + jsonKey(k) + "\":" + value;
  else if (isNullWhenEmpty(k) && value.empty())
    out += "\"" + jsonKey(k) + "\":null";
  else
    catalog::appendJsonBytes(out, jsonKey(k), value, catalog::displayUtf8(value));
}

bool isKnown(std::string_view k) {
  // The version key counts as known, so it is not listed with the keys the program does not
  // understand.
  if (k == key::kVersion || catalog::userCardField(k) != nullptr) return true;
  for (const auto &f : catalog::cardFactFields())
    if (f.key == k) return true;
  return false;
}

std::string jsonOf(const std::string &name, const catalog::DiscCard &card) {
  std::string out = catalog::kJsonObjectStart;
  catalog::appendJsonBytes(out, "name", name, catalog::displayUtf8(name));
  // Every field of both tables gets its key whatever the card holds, in the order of the tables;
  // the comma can go first because name precedes them all.
  for (const auto *fields : {&catalog::cardFactFields(), &catalog::userCardFields()})
    for (const auto &f : *fields) {
      out += ',';
      appendValue(out, f.key, card.value(f.key));
    }
  out += ",\"other\":{";
  bool first = true;
  for (const auto &line : card.lines()) {
    if (line.key.empty() || isKnown(line.key)) continue;
    if (!first) out += ',';
    first = false;
    catalog::appendJsonString(out, catalog::displayUtf8(line.key));
    out += ':';
    catalog::appendJsonString(out, catalog::displayUtf8(line.text));
  }
  return out + "}}\n";
}

std::string textOf(const catalog::DiscCard &card) {
  std::string out;
  const auto line = [&](std::string_view caption, const std::string &value) {
    out += std::string(caption) + ": " + catalog::displayUtf8(value) + '\n';
  };
  // The units after the numbers; the time of the scan is ISO 8601 in UTC ("Z").
  for (const auto &f : catalog::cardFactFields()) {
    const std::string value = card.value(f.key);
    // No unit follows an empty value; otherwise the scan's duration gets seconds and the other
    // number keys bytes, as in "700 B". kScanSeconds is tested first because it is a number key
    // too.
    const char *unit = value.empty() ? "" : f.key == key::kScanSeconds ? " s" : isNumberKey(f.key) ? " B" : "";
    line(f.caption, value + unit);
  }
  for (const auto &f : catalog::userCardFields()) line(f.caption, card.value(f.key));
  for (const auto &l : card.lines())
    if (!l.key.empty() && !isKnown(l.key)) line(l.key, l.text);
  return out;
}

}  // namespace

int runCard(const std::vector<std::string> &arguments, Streams &streams) {
  std::string error;
  const CommandDefinition &definition = definitionOf("card");
  const std::optional<ParsedOptions> options = parseOptions(arguments, definition.options, error);
  if (!options) return failWithUsage(streams, error, "card");
  if (options->has("help")) return printHelp(streams, helpOf(definition));
  if (options->operands.size() != 1) return failWithUsage(streams, "card potřebuje právě jeden NÁZEV", "card");
  const std::optional<OutputFormat> format = chosenFormat(*options, definition, error);
  if (!format) return failWithUsage(streams, error, "card");
  const std::string name = shelfCatalogNamed(options->operands[0]);
  const catalog::CatalogFiles files(name);
  if (options->has("set")) {
    std::vector<std::pair<std::string, std::string>> fields;
    for (const std::string &assignment : options->all("set")) {
      // The first = parts key from value, so note=a=b sets note to "a=b", and note= gives an empty
      // value.
      const std::size_t eq = assignment.find('=');
      const std::string k = assignment.substr(0, eq);
      // Every assignment is checked before the card is touched, so one wrong key changes nothing.
      // Without a = the whole text is taken as the key, and the npos test has to refuse it.
      if (eq == std::string::npos || catalog::userCardField(k) == nullptr)
        return failWithUsage(streams, "--set bere KLÍČ=HODNOTA, KLÍČ jeden z location, lent-to, lent-since, note, tags: „" +
                                          catalog::displayUtf8(assignment) + "“",
                             "card");
      fields.emplace_back(k, assignment.substr(eq + 1));
    }
    try {
      for (const std::string &problem : catalog::setUserCardFields(name, fields)) (void)fail(streams, problem);
    } catch (const platform::IoError &e) {
      return fail(streams, catalogError(name, e));
    }
    return kFound;
  }
  if (!platform::nameIsTaken(files.catalog()))
    return fail(streams, catalogError(name, platform::IoError(platform::kFileNotFound)));
  const catalog::DiscCardFile card = catalog::readDiscCard(files.member(catalog::kDiscCardEnding));
  const std::string text = *format == OutputFormat::kJson ? jsonOf(name, card.card) : textOf(card.card);
  std::fwrite(text.data(), 1, text.size(), streams.out);
  // The card is printed first with what could be read; its problems then go to the error stream,
  // and the status stays kFound.
  for (const std::string &problem : card.problems) (void)fail(streams, problem);
  return kFound;
}

}  // namespace cli
