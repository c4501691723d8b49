// Runs diskarta-cli's command line in the test's process and keeps what it printed.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cli/command.h"

namespace testsupport {

struct CliResult {
  int status;
  std::string out, err;
};

inline std::string contentOf(std::FILE *file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
  std::fclose(file);
  return text;
}

// The arguments after the program's name, as main() hands them on; the output taken for a
// terminal when `outToTerminal`.
inline CliResult runCli(const std::vector<std::string> &arguments, bool outToTerminal = false) {
  cli::Streams streams{std::tmpfile(), std::tmpfile()};
  streams.outToTerminal = outToTerminal;
  const int status = cli::runCommandLine(arguments, streams);
  return {status, contentOf(streams.out), contentOf(streams.err)};
}

}  // namespace testsupport
