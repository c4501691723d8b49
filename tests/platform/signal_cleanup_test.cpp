// A signal that ends the process removes the temporaries being written first, and still ends it.
#include "platform/signal_cleanup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/file_ops.h"
#include "tests/support/tree_fixture.h"

namespace {

// Each test forks, since the signal has to hit a whole process: the child sets the signal's
// handling, installs the cleanup and raises the signal on itself, and the parent judges by the
// wait status.
TEST(SignalCleanup, AnEndingSignalRemovesTheTemporariesAndEndsTheProcess) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    fixture::TempDir dir;
    const std::string target = dir / "K.cd";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // An ignored signal is inherited across fork, as under nohup, and would stay ignored; the
      // default must be back before the cleanup is installed.
      std::signal(signal, SIG_DFL);
      platform::removeTemporariesOnEndingSignals();
      // Two replacements are open at once, so removing just one temporary leaves the directory
      // non-empty.
      platform::FileReplacement file(target);
      platform::FileReplacement other(dir / "out.csv");
      ::raise(signal);
      ::_exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "a temporary is left";
  }
}

TEST(SignalCleanup, AnIgnoredSignalStaysIgnored) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGHUP, SIG_IGN);  // nohup
    platform::removeTemporariesOnEndingSignals();
    ::raise(SIGHUP);
    ::_exit(7);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // Code 7 is reached only when the child outlives its own SIGHUP.
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

}  // namespace
