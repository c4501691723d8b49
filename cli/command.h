// The subcommands of diskarta-cli: each a function over its own arguments.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace cli {

// Exit statuses, as grep and diff have them.
inline constexpr int kFound = 0;    // something was found (or, for a report: nothing changed)
inline constexpr int kNothing = 1;  // nothing was found (or: something changed)
inline constexpr int kFailure = 2;  // an error, or a wrong command line

// Where a subcommand writes. The working directory is the shelf's folder already.
struct Streams {
  std::FILE *out = stdout;
  std::FILE *err = stderr;
  bool outToTerminal = false;  // whether `out` shows on a terminal (a person reads it)
};

using CommandMain = int (*)(const std::vector<std::string> &arguments, Streams &streams);

struct Command {
  const char *name;
  const char *summary;  // one Czech line for the overview of --help
  CommandMain run;
};

// Every subcommand, in the order --help lists them.
const std::vector<Command> &commands();

// The program's whole command line: the common options (-C DIR, --help, --version), then a
// subcommand and its arguments. Returns the exit status.
int runCommandLine(const std::vector<std::string> &arguments, Streams &streams);

// The whole run of the program: runCommandLine with its output on `outFd` (taken over), then that
// output checked to its close. Output that could not be written makes the status kFailure with
// "chyba zápisu: ..." on `err`; a reader of a pipe that went away ends it quietly with the status
// of SIGPIPE (141).
int runProgram(const std::vector<std::string> &arguments, int outFd, std::FILE *err);

// "diskarta-cli: MESSAGE" on the error stream; returns kFailure.
int fail(Streams &streams, const std::string &message);

}  // namespace cli
