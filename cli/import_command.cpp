#include "cli/import_command.h"

#include <optional>

#include "catalog/catalog_name.h"
#include "catalog/import_ncdu.h"
#include "cli/catalog_names.h"
#include "cli/options.h"
#include "platform/io_error.h"

namespace cli {

namespace {

constexpr const char *kHelp =
    "Použití: diskarta-cli import --name JMÉNO [--description TEXT] [--owner TEXT] SOUBOR\n"
    "Katalog JMÉNO.cd z exportu ncdu (ncdu -e -o SOUBOR, i zabalený gzipem).\n\n"
    "  --name JMÉNO        jméno nového katalogu (existující se nahradí)\n"
    "  --description TEXT  popis (výchozí „ncdu: “ a prohledaná cesta)\n"
    "  --owner TEXT        vlastník (výchozí prázdný)\n"
    "  -h, --help          tato nápověda\n\n"
    "Soubor, který není export ncdu, nezapíše nic; starý katalog zůstane.\n"
    "Návratový kód: 0 hotovo, 2 chyba.\n";

const std::vector<OptionRule> kOptions = {
    {"name", 0, true}, {"description", 0, true}, {"owner", 0, true}, {"help", 'h', false}};

}  // namespace

int runImport(const std::vector<std::string> &arguments, Streams &streams) {
  int status = kFound;
  const std::optional<ParsedOptions> options = parseSubcommand(arguments, kOptions, kHelp, streams, status);
  if (!options) return status;
  if (options->operands.size() != 1) return fail(streams, "import potřebuje právě jeden SOUBOR");
  const std::optional<std::string> typed = options->last("name");
  if (!typed) return fail(streams, "chybí --name JMÉNO");
  const std::optional<std::string> name = shelfCatalogNamed(*typed);
  if (!catalog::isValidCatalogName(*name)) return fail(streams, "neplatné jméno katalogu „" + *name + "“");
  const std::string &file = options->operands.front();
  try {
    catalog::importNcdu(file, *name, options->last("description"), options->last("owner").value_or(""));
  } catch (const catalog::JsonError &e) {
    return fail(streams, file + ": není export ncdu: " + e.what());
  } catch (const platform::IoError &e) {
    return fail(streams, file + ": " + e.what());
  }
  return kFound;
}

}  // namespace cli
