/*
 * Holds the table of subcommands, pairing each word typed by the user with a one-line Czech
 * summary and the function that runs it.
 */
#include "cli/command.h"
#include "cli/diff_command.h"
#include "cli/dupes_command.h"
#include "cli/export_command.h"
#include "cli/find_command.h"
#include "cli/import_command.h"
#include "cli/info_command.h"
#include "cli/list_command.h"
#include "cli/scan_command.h"
#include "cli/update_command.h"

namespace cli {

// Each subcommand lives in a file of its own; this table only names them.
const std::vector<Command> &commands() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. A new subcommand needs a row here and a function with the same signature as the others.
  static const std::vector<Command> kCommands = {
      {"list", "katalogy poličky: název, popis, majitel", runList},
      {"find", "hledání jmen ve všech katalozích", runFind},
      {"scan", "načtení disku nebo složky do katalogu", runScan},
      {"info", "popis jednoho katalogu", runInfo},
      {"dupes", "soubory, které jsou na více CD", runDupes},
      {"update", "načte jednotku znovu do katalogu a vypíše změny", runUpdate},
      {"diff", "změny mezi dvěma katalogy", runDiff},
      {"export", "katalog pro ncdu, gdu, QDirStat, Everything nebo jako CSV", runExport},
      {"import", "katalog z exportu ncdu (ncdu -o)", runImport},
  };
  return kCommands;
}

}  // namespace cli
