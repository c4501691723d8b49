// Output that never arrives: every subcommand, --help and --version with the standard output on
// a full disk or on a descriptor that cannot be written end with status 2 and "chyba zápisu" on
// the error stream; a reader of a pipe that went away ends the run quietly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "cli/command.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/cli_run.h"
#include "tests/support/tree_fixture.h"

namespace {

using testsupport::concat;
using testsupport::fileEntry;

struct Outcome {
  int status;
  std::string err;
};

Outcome runInto(int outFd, const std::vector<std::string> &arguments) {
  std::FILE *err = std::tmpfile();
  const int status = cli::runProgram(arguments, outFd, err);
  return {status, testsupport::contentOf(err)};
}

class LostOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::writeCatalog(m_tmp / "A.cd", concat({{"popis", "já"}, fileEntry("kůň.txt"), {""}}));
    // B and C keep a duplicate after update has read A anew.
    for (const char *name : {"B.cd", "C.cd"})
      testsupport::writeCatalog(m_tmp / name, concat({{"popis", "ty"}, fileEntry("kůň.txt"), {""}}));
    fixture::makeDir(m_tmp / "disk");
    testsupport::writeFile(m_tmp / "disk/nový.txt", "1234");
  }
  std::vector<std::string> inShelf(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"-C", m_tmp.path()});
    return arguments;
  }
  fixture::TempDir m_tmp;
};

// Every command line that prints on the standard output.
std::vector<std::vector<std::string>> printingCommandLines(const std::string &disk) {
  return {{"--help"},
          {"--version"},
          {"list"},
          {"list", "--help"},
          {"find", "kůň"},
          {"find", "-c", "kůň"},
          {"find", "--help"},
          {"info", "A"},
          {"dupes", "--min-size=0", "--key=name"},
          {"diff", "A.cd", "B.cd"},
          {"update", "A", disk},
          {"export", "A", "--format=ncdu"},
          {"scan", "--help"},
          {"import", "--help"}};
}

TEST_F(LostOutput, AFullDiskOrAnUnwritableDescriptorIsAnError) {
  for (const bool full : {true, false}) {
    for (const std::vector<std::string> &arguments : printingCommandLines(m_tmp / "disk")) {
      // /dev/null opened for reading stands for a closed standard output (EBADF on write).
      const int fd = full ? ::open("/dev/full", O_WRONLY | O_CLOEXEC) : ::open("/dev/null", O_RDONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      const Outcome outcome = runInto(fd, inShelf(arguments));
      const std::string what = arguments.front() + (arguments.size() > 1 ? " " + arguments[1] : "");
      EXPECT_EQ(outcome.status, cli::kFailure) << what << (full ? " to /dev/full" : " closed");
      // One message, the write's, and no other blamed for it.
      EXPECT_EQ(outcome.err.rfind("diskarta-cli: chyba zápisu: standardní výstup: ", 0), 0u)
          << what << ": " << outcome.err;
      EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << what << ": " << outcome.err;
      if (full) {
        EXPECT_NE(outcome.err.find("na zařízení není místo"), std::string::npos) << outcome.err;
      }
    }
  }
}

TEST_F(LostOutput, WhatArrivesKeepsItsStatus) {
  const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const Outcome found = runInto(fd, inShelf({"find", "kůň"}));
  EXPECT_EQ(found.status, cli::kFound);
  EXPECT_EQ(found.err, "");
  const int fd2 = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  EXPECT_EQ(runInto(fd2, inShelf({"find", "nic"})).status, cli::kNothing);
}

TEST_F(LostOutput, AClosedPipeEndsQuietly) {
  // A parent that ignores SIGPIPE leaves EPIPE to the writes; the run then ends as SIGPIPE would.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  ::close(ends[0]);
  const Outcome outcome = runInto(ends[1], inShelf({"list"}));
  std::signal(SIGPIPE, previous);
  EXPECT_EQ(outcome.status, 128 + SIGPIPE);
  EXPECT_EQ(outcome.err, "");
}

}  // namespace
