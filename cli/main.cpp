#include <clocale>
#include <string>
#include <vector>

#include "cli/command.h"

int main(int argc, char **argv) {
  // The user's formats of dates, as the catalogs' dates are written and read.
  std::setlocale(LC_ALL, "");
  cli::Streams streams;
  return cli::runCommandLine(std::vector<std::string>(argv + 1, argv + argc), streams);
}
