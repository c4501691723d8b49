#include "cli/scan_command.h"

#include "catalog/catalog_name.h"
#include "catalog/name_encoding.h"
#include "catalog/scanner.h"
#include "cli/catalog_names.h"
#include "cli/command_help.h"
#include "cli/options.h"
#include "cli/scan_source.h"

namespace cli {

namespace {

constexpr const char *kHelp =
    "Použití: diskarta-cli scan [--description TEXT] [--owner TEXT] NÁZEV PŘÍPOJNÝ_BOD|PÍSMENO|SLOŽKA\n"
    "Načte disk do katalogu NÁZEV.cd jako okno „Načti nové CD“: přípojný bod, písmeno jednotky\n"
    "(C: je kořen systému, D: až Z: další připojené disky) nebo kterákoli složka jako kořen disku.\n"
    "Starý katalog stejného názvu se nahradí, až když je nový celý; Ctrl+C čtení zruší.\n\n"
    "      --description TEXT  popis katalogu (první řádek)\n"
    "      --owner TEXT        majitel (druhý řádek)\n\n"
    "Návratový kód: 0 zapsáno, 2 chyba, 130 zrušeno.\n";

}  // namespace

int runScan(const std::vector<std::string> &arguments, Streams &streams) {
  std::string error;
  const std::optional<ParsedOptions> options =
      parseOptions(arguments, {{"description", 0, true}, {"owner", 0, true}, {"help", 'h', false}}, error);
  if (!options) return failWithUsage(streams, error, "scan");
  if (options->has("help")) return printHelp(streams, kHelp);
  if (options->operands.size() != 2) return failWithUsage(streams, "scan potřebuje NÁZEV a disk nebo složku", "scan");
  // An existing catalog is read anew under its own name, typed as `list` prints it.
  const std::string name = shelfCatalogNamed(options->operands[0]);
  const std::string &source = options->operands[1];
  const std::string description = options->last("description").value_or("");
  const std::string owner = options->last("owner").value_or("");

  const std::optional<std::string> root = scanRootOf(source, error);
  if (!root) return fail(streams, error);

  try {
    catalog::checkCatalogName(name);
    bool complete;
    {
      // The progress line is gone before any message.
      ScanProgress progress(streams.err);
      // A directory is read as the dialog reads the drive whose root it is.
      complete = catalog::CreateFolderCatalog(*root, name, description, owner, &progress);
    }
    if (!complete) {
      fail(streams, "čtení zrušeno; katalog „" + catalog::displayUtf8(name) + "“ nezměněn");
      return kCancelled;
    }
  } catch (const platform::IoError &e) {
    return fail(streams, catalogError(name, e));
  }
  return kFound;
}

}  // namespace cli
