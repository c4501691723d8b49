#include <unistd.h>

#include <clocale>
#include <string>
#include <vector>

#include "cli/command.h"
#include "platform/checked_output.h"
#include "platform/locale_formats.h"
#include "platform/signal_cleanup.h"

int main(int argc, char **argv) {
  // The user's formats of dates, as the catalogs' dates are written and read.
  std::setlocale(LC_ALL, "");
  platform::keepTimeZoneOfStart();
  // A descriptor missing at the start is never taken over by a catalog that is opened later.
  platform::occupyClosedStandardDescriptors();
  // A closed ssh, `timeout` or `systemctl stop` ends the command as Ctrl+C does, its hidden
  // temporaries removed.
  platform::removeTemporariesOnEndingSignals();
  return cli::runProgram(std::vector<std::string>(argv + 1, argv + argc), STDOUT_FILENO, stderr);
}
