/*
 * Walks the catalogs in the order shelfCatalogNames gives and reads the header of each, printing a
 * row at once, so nothing is held back until the end. A catalog whose header cannot be read is
 * reported and passed over, and the exit status remembers it.
 */
#include "cli/list_command.h"

#include "catalog/disc_card_shelf.h"
#include "catalog/name_encoding.h"
#include "catalog/shelf.h"
#include "catalog/shelf_order.h"
#include "catalog/text_fields.h"
#include "cli/command_definitions.h"
#include "cli/command_help.h"
#include "cli/options.h"
#include "cli/output_format.h"
#include "platform/io_error.h"

namespace cli {

namespace {


// JSON carries one value more than TSV, the card's location, which is looked up only in that form.
// The TSV columns are name, description and owner.
void printRow(std::FILE *out, bool json, const std::string &name, const std::string &description,
              const std::string &owner) {
  // Texts as the shelf shows them: each name between backslashes decoded on its own.
  const std::string texts[] = {catalog::displayUtf8(name), catalog::displayPathUtf8(description),
                               catalog::displayPathUtf8(owner)};
  std::string line;
  if (json) {
    line = catalog::kJsonObjectStart + std::string("\"name\":") + catalog::jsonString(texts[0]) + ",\"description\":" + catalog::jsonString(texts[1]) +
           ",\"owner\":" + catalog::jsonString(texts[2]) +
           ",\"location\":" + catalog::jsonString(catalog::displayUtf8(catalog::cardLocationOf(name))) + "}";
  } else {
    line = catalog::tsvField(texts[0]) + '\t' + catalog::tsvField(texts[1]) + '\t' + catalog::tsvField(texts[2]);
  }
  line += '\n';
  // Written by length, so the row does not depend on a terminating zero.
  std::fwrite(line.data(), 1, line.size(), out);
}

}  // namespace

int runList(const std::vector<std::string> &arguments, Streams &streams) {
  std::string error;
  const std::optional<ParsedOptions> options =
      parseOptions(arguments, definitionOf("list").options, error);
  if (!options) return failWithUsage(streams, error, "list");
  if (options->has("help")) return printHelp(streams, helpOf(definitionOf("list")));
  if (!options->operands.empty()) return failWithUsage(streams, "příkaz list nebere argumenty", "list");
  const std::optional<OutputFormat> format = chosenFormat(*options, definitionOf("list"), error);
  if (!format) return failWithUsage(streams, error, "list");

  // An empty shelf leaves kNothing. Only kNothing is ever raised to kFound, so after a failure the
  // status from fail stays: a readable, an unreadable and again a readable catalog end with the
  // failure's status, with two rows printed.
  int status = kNothing;
  for (const std::string &name : catalog::shelfCatalogNames()) {
    std::pair<std::string, std::string> header;
    try {
      header = catalog::ReadCatalogHeader(catalog::catalogFileName(name));
      if (status == kNothing) status = kFound;
    } catch (const platform::IoError &e) {
      status = fail(streams, catalogError(name, e));
      continue;
    }
    printRow(streams.out, *format == OutputFormat::kJson, name, header.first, header.second);
  }
  return status;
}

}  // namespace cli
