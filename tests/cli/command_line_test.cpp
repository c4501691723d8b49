// The common part of diskarta-cli's command line: help, version, an unknown subcommand, -C.
#include "cli/command.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/cli_run.h"

namespace {

using testsupport::CliResult;
using testsupport::runCli;

TEST(CommandLine, CommonOptions) {
  const CliResult help = runCli({"--help"});
  EXPECT_EQ(help.status, cli::kFound);
  EXPECT_NE(help.out.find("Použití: diskarta-cli"), std::string::npos);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the version number free.
  EXPECT_EQ(runCli({"-V"}).out.rfind("diskarta-cli ", 0), 0u);
  // With no arguments the usage text goes to the error output and the run fails, unlike --help.
  const CliResult none = runCli({});
  EXPECT_EQ(none.status, cli::kFailure);
  EXPECT_NE(none.err.find("Použití"), std::string::npos);
  const CliResult unknown = runCli({"frobnicate"});
  EXPECT_EQ(unknown.status, cli::kFailure);
  EXPECT_NE(unknown.err.find("neznámý příkaz „frobnicate“"), std::string::npos);
  // -C is last here, with no value after it.
  EXPECT_EQ(runCli({"-C"}).status, cli::kFailure);
}

}  // namespace
