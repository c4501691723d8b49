/*
 * Ties the name of each subcommand to its summary and to the function that runs it. The command
 * line searches this table for the typed word and calls the function of the matching row; the
 * program's help prints the rows in the order they have here.
 */
#include "cli/card_command.h"
#include "cli/command.h"
#include "cli/command_definitions.h"
#include "cli/coverage_command.h"
#include "cli/diff_command.h"
#include "cli/drives_command.h"
#include "cli/dupes_command.h"
#include "cli/export_command.h"
#include "cli/find_command.h"
#include "cli/import_command.h"
#include "cli/info_command.h"
#include "cli/list_command.h"
#include "cli/scan_command.h"
#include "cli/update_command.h"
#include "cli/verify_command.h"
#include "cli/watch_command.h"
#include "cli/which_command.h"

namespace cli {

// Each subcommand lives in a file of its own, its options and texts in command_definitions.cpp;
// this table only names them.
const std::vector<Command> &commands() {
  // Built on the first call and kept until the program ends, so findCommand may return a pointer
  // into it. In a row the first name is what the user types and the second picks the definition,
  // so the two must agree.
  static const std::vector<Command> kCommands = {
      {"list", definitionOf("list").summary, runList},
      {"find", definitionOf("find").summary, runFind},
      {"scan", definitionOf("scan").summary, runScan},
      {"info", definitionOf("info").summary, runInfo},
      {"dupes", definitionOf("dupes").summary, runDupes},
      {"coverage", definitionOf("coverage").summary, runCoverage},
      {"update", definitionOf("update").summary, runUpdate},
      {"verify", definitionOf("verify").summary, runVerify},
      {"diff", definitionOf("diff").summary, runDiff},
      {"export", definitionOf("export").summary, runExport},
      {"import", definitionOf("import").summary, runImport},
      {"drives", definitionOf("drives").summary, runDrives},
      {"watch", definitionOf("watch").summary, runWatch},
      {"card", definitionOf("card").summary, runCard},
      {"which", definitionOf("which").summary, runWhich},
  };
  return kCommands;
}

}  // namespace cli
