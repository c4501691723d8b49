/*
 * Checks the command line in full before the import starts: exactly one input file, a --name, and
 * a name valid for a catalog. The import itself is a single call that reports trouble by
 * exceptions, and each kind is turned into one message for the user and the status that fail
 * gives.
 */
#include "cli/import_command.h"

#include <optional>

#include "catalog/catalog_name.h"
#include "catalog/import_ncdu.h"
#include "cli/command_definitions.h"
#include "cli/catalog_names.h"
#include "cli/command_help.h"
#include "cli/failure_text.h"
#include "cli/options.h"
#include "platform/io_error.h"

namespace cli {

namespace {



}  // namespace

int runImport(const std::vector<std::string> &arguments, Streams &streams) {
  int status = kFound;
  const std::optional<ParsedOptions> options = parseSubcommand(arguments, definitionOf("import").options, helpOf(definitionOf("import")), streams, status);
  if (!options) return status;
  if (options->operands.size() != 1) return fail(streams, "import potřebuje právě jeden SOUBOR");
  const std::optional<std::string> typed = options->last("name");
  if (!typed) return fail(streams, "chybí --name JMÉNO");
  const std::optional<std::string> name = shelfCatalogNamed(*typed);
  if (!catalog::isValidCatalogName(*name)) return fail(streams, "neplatné jméno katalogu „" + *name + "“");
  const std::string &file = options->operands.front();
  try {
    // The description is passed on as an optional, so one left out differs from an empty one; a
    // missing owner is simply empty text.
    catalog::importNcdu(file, *name, options->last("description"), options->last("owner").value_or(""),
                        options->has("force"));
  } catch (const catalog::JsonError &e) {
    return fail(streams, file + ": není export ncdu: " + e.what());
  } catch (const platform::IoError &e) {
    // Tested before the file comparison, because this case alone gets the hint about --force.
    if (e.code() == catalog::kCatalogExists)
      return fail(streams, std::string(e.what()) + " (nahradit: --force; nahrazený zůstane jako záloha)");
    // The input's own errors are about it; any other is the catalog's being written.
    if (e.file() == file) return fail(streams, pathFailure("soubor", file, e));
    return fail(streams, catalogError(*name, e));
  }
  return kFound;
}

}  // namespace cli
