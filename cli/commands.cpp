#include "cli/command.h"
#include "cli/dupes_command.h"

namespace cli {

// Each subcommand lives in a file of its own; this table only names them.
const std::vector<Command> &commands() {
  static const std::vector<Command> kCommands = {
      {"dupes", "soubory, které jsou na více CD", runDupes},
  };
  return kCommands;
}

}  // namespace cli
