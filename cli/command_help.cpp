/*
 * Requested help goes to streams.out with kFound, the hint after a usage mistake to streams.err
 * with kFailure; catalogError only builds its text and prints nothing.
 */
#include "cli/command_help.h"

#include <cstdio>

#include "catalog/name_encoding.h"
#include "catalog/shelf.h"
#include "cli/failure_text.h"

namespace cli {

int printHelp(Streams &streams, const std::string &help) {
  std::fputs(help.c_str(), streams.out);
  return kFound;
}

int failWithUsage(Streams &streams, const std::string &message, const std::string &command) {
  fail(streams, message);
  std::fprintf(streams.err, "Nápověda: diskarta-cli %s --help\n", command.c_str());
  return kFailure;
}

// An error with an empty file() counts as the catalog's own, so it too is reported under the
// catalog's name.
std::string catalogError(const std::string &name, const platform::IoError &error) {
  // Another file of the catalog's (its backup, a side file) is named itself.
  if (!error.file().empty() && error.file() != catalog::catalogFileName(name))
    return pathFailure("soubor", error.file(), error);
  return "katalog „" + catalog::displayUtf8(name) + "“: " + fileReason(catalog::catalogFileName(name), error);
}

}  // namespace cli
