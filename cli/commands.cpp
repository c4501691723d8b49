#include "cli/command.h"

namespace cli {

// Each subcommand lives in a file of its own; this table only names them.
const std::vector<Command> &commands() {
  static const std::vector<Command> kCommands = {};
  return kCommands;
}

}  // namespace cli
