/*
 * Turns the program's words into one run of a subcommand and an exit status. runProgram wraps the
 * output descriptor in a checked stream, hands the words to runCommandLine and afterwards lets a
 * failed write override the status. runCommandLine reads the options standing before the
 * subcommand, enters the chosen folder and passes the remaining words to the function found in the
 * table of commands.
 */
#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "catalog/catalog_files.h"
#include "catalog/name_encoding.h"
#include "cli/command.h"
#include "cli/command_definitions.h"
#include "cli/failure_text.h"
#include "cli/options.h"
#include "platform/checked_output.h"
#include "platform/file_ops.h"
#include "platform/io_error.h"
#include "platform/terminal.h"

namespace cli {

namespace {

void printOverview(std::FILE *out) {
  std::fputs(
      "Použití: diskarta-cli [-C SLOŽKA] PŘÍKAZ [PŘEPÍNAČE] [ARGUMENTY]\n"
      "Katalogy disků (*.cd) z terminálu: hledání, čtení a popis poličky katalogů.\n\n"
      "Příkazy:\n",
      out);
  for (const Command &command : commands()) std::fprintf(out, "  %-10s %s\n", command.name, command.summary);
  std::fprintf(out, "\nSpolečné přepínače:\n%s\nNávratový kód: 0 nalezeno, 1 nic nenalezeno, 2 chyba.\n",
               optionLines(commonOptions()).c_str());
}

// Only the full name matches, not a beginning of it; nullptr means there is no such subcommand.
const Command *findCommand(const std::string &name) {
  for (const Command &command : commands())
    if (name == command.name) return &command;
  return nullptr;
}

}  // namespace

int fail(Streams &streams, const std::string &message) {
  std::fprintf(streams.err, "diskarta-cli: %s\n", message.c_str());
  return kFailure;
}

int runCommandLine(const std::vector<std::string> &arguments, Streams &streams) {
  // A scheduled job and the window may write one catalog: the command line waits its turn.
  catalog::setWhenCatalogBusy([&streams](const std::string &name, long holder) {
    // A holder of zero or less leaves the PID out of the message.
    std::fprintf(streams.err, "diskarta-cli: katalog „%s“ právě zapisuje jiný proces%s; čekám...\n",
                 catalog::displayUtf8(name).c_str(), holder > 0 ? (" (PID " + std::to_string(holder) + ")").c_str() : "");
    return true;
  });
  // The common options stand before the subcommand; everything after it is the subcommand's.
  std::size_t at = 0;
  std::string directory;
  for (; at < arguments.size(); ++at) {
    const std::string &argument = arguments[at];
    if (argument == "-h" || argument == "--help") {
      printOverview(streams.out);
      return kFound;
    }
    if (argument == "-V" || argument == "--version") {
      std::fputs("diskarta-cli " DISKARTA_VERSION "\n", streams.out);
      return kFound;
    }
    if (argument == "-C" || argument == "--directory") {
      // The folder is the next word: the index moves onto it here, and the loop's own step then
      // moves past it.
      if (++at == arguments.size()) return fail(streams, "přepínač " + argument + " potřebuje složku");
      directory = arguments[at];
      continue;
    }
    if (argument.starts_with("--directory=")) {
      directory = argument.substr(std::string("--directory=").size());
      continue;
    }
    // The folder written right after the letter: "-Cpolice" gives "police". A lone "-C" was taken
    // above.
    if (argument.starts_with("-C") && argument.size() > 2) {
      directory = argument.substr(2);
      continue;
    }
    // The first word that is no common option ends the loop, so an unknown option such as "-x" is
    // looked up, and refused, as a subcommand.
    break;
  }
  if (at == arguments.size()) {
    printOverview(streams.err);
    return kFailure;
  }
  const Command *command = findCommand(arguments[at]);
  if (command == nullptr) return fail(streams, "neznámý příkaz „" + arguments[at] + "“ (viz diskarta-cli --help)");
  // Entered only once the subcommand is known, so a mistyped name fails first. Relative paths in
  // the subcommand's arguments then count from this folder.
  if (!directory.empty()) {
    try {
      platform::changeDirectory(directory);
    } catch (const platform::IoError &e) {
      return fail(streams, pathFailure("složka", directory, e));
    }
  }
  return command->run(std::vector<std::string>(arguments.begin() + std::ptrdiff_t(at) + 1, arguments.end()), streams);
}

int runProgram(const std::vector<std::string> &arguments, int outFd, std::FILE *err) {
  platform::CheckedOutput out(outFd);
  Streams streams{out.file(), err, platform::isTerminal(outFd)};
  const int status = out.file() != nullptr ? runCommandLine(arguments, streams) : kFailure;
  // Closed before the status is settled, because buffered output may fail only when it is flushed.
  const int lost = out.close();
  if (lost == 0) return status;
  // The status a shell reports for a process ended by SIGPIPE (128 + 13 = 141 on Linux), given
  // without a message: the reader has simply stopped reading.
  if (lost == EPIPE) return 128 + SIGPIPE;
  return fail(streams, "chyba zápisu: standardní výstup: " + systemReason(lost));
}

}  // namespace cli
