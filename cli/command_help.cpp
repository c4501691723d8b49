#include "cli/command_help.h"

#include <cstdio>

#include "catalog/name_encoding.h"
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

std::string catalogError(const std::string &name, const platform::IoError &error) {
  return "katalog „" + catalog::displayUtf8(name) + "“: " + failureReason(error);
}

}  // namespace cli
