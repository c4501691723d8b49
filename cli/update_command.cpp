#include "cli/update_command.h"

#include "catalog/catalog_name.h"
#include "catalog/catalog_update.h"
#include "catalog/name_encoding.h"
#include "catalog/scanner.h"
#include "catalog/shelf.h"
#include "cli/diff_command.h"
#include "cli/options.h"
#include "platform/dir_enum.h"
#include "platform/drives.h"
#include "platform/file_ops.h"
#include "platform/interrupt.h"
#include "platform/io_error.h"

namespace cli {

namespace {

constexpr const char *kHelp =
    "Použití: diskarta-cli update [PŘEPÍNAČE] JMÉNO PŘÍPOJNÝ_BOD|PÍSMENO|SLOŽKA\n"
    "Načte jednotku znovu do katalogu JMÉNO a vypíše, co se změnilo. Předchozí verze zůstane\n"
    "jako JMÉNO.cd.bak (jedna generace). Při chybě nebo Ctrl+C zůstane katalog beze změny.\n\n"
    "  --format FORMÁT      text (výchozí), csv, json (JSON Lines)\n"
    "  --description TEXT   nový popis (jinak zůstane dosavadní)\n"
    "  --owner TEXT         nový majitel (jinak zůstane dosavadní)\n"
    "  --force              nahradit i neprázdný katalog prázdným čtením (jinak odmítne)\n"
    "  -h, --help           tato nápověda\n\n"
    "Návratový kód: 0 beze změn, 1 něco se změnilo, 2 chyba nebo odmítnuto.\n";

const std::vector<OptionSpec> kOptions = {
    {"format", 0, true}, {"description", 0, true}, {"owner", 0, true}, {"force", 0, false}, {"help", 'h', false}};

// The directory to read: a drive letter's mount point, else the operand as a path.
std::string rootOf(const std::string &operand) {
  if (operand.size() == 1) {
    const std::string root = platform::drives().rootOf(operand[0]);
    if (!root.empty()) return root;
  }
  return operand;
}

class StopOnInterrupt : public platform::WalkObserver {
 public:
  bool cancelRequested() override { return m_interrupt.raised(); }

 private:
  platform::InterruptRequest m_interrupt;
};

}  // namespace

int runUpdate(const std::vector<std::string> &arguments, Streams &streams) {
  std::string error;
  const std::optional<ParsedOptions> options = parseOptions(arguments, kOptions, error);
  if (!options) return fail(streams, error);
  if (options->has("help")) {
    std::fputs(kHelp, streams.out);
    return kFound;
  }
  const std::optional<ReportFormat> format = reportFormatNamed(options->last("format").value_or("text"));
  if (!format) return fail(streams, "neznámý formát „" + *options->last("format") + "“ (text, csv, json)");
  if (options->operands.size() != 2) return fail(streams, "update potřebuje JMÉNO katalogu a jednotku nebo složku");
  const std::string &name = options->operands[0];
  const std::string root = rootOf(options->operands[1]);
  const bool force = options->has("force");
  try {
    const std::string catalogFile = catalog::catalogFileFor(name);
    if (!platform::nameIsTaken(catalogFile))
      return fail(streams, "katalog „" + catalog::displayUtf8(name) + "“ neexistuje (nový vytvoří scan)");
    if (!platform::DirHandle::openPath(root).valid())
      return fail(streams, catalog::displayUtf8(root) + ": není to čitelná složka ani jednotka");
    const auto [description, owner] = catalog::ReadCatalogHeader(catalogFile);
    StopOnInterrupt interrupt;
    bool refusedEmpty = false;
    const std::optional<catalog::CatalogDiff> diff = catalog::updateCatalog(
        name, options->last("description").value_or(description), options->last("owner").value_or(owner),
        [&](catalog::CatalogWriter &out) { return catalog::ScanDirectory(root, out, &interrupt); },
        [&] {
          refusedEmpty = !force;
          return force;
        });
    if (refusedEmpty)
      return fail(streams, "čtení nenašlo nic, katalog má položky: ponechán beze změny (nahradit: --force)");
    if (!diff) return fail(streams, "přerušeno: katalog ponechán beze změny");
    return printDiffReport(*diff, *format, streams);
  } catch (const platform::IoError &e) {
    return fail(streams, catalog::displayUtf8(name) + ": " + e.what());
  }
}

}  // namespace cli
