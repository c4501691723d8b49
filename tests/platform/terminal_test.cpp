// Ctrl+C while an operation asks for it: a flag instead of the end of the process, and the
// process's own handling back afterwards.
#include "platform/terminal.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <csignal>

namespace {

TEST(InterruptRequest, CtrlCSetsTheFlagAndTheOldHandlerReturns) {
  struct sigaction before = {};
  ::sigaction(SIGINT, nullptr, &before);
  {
    platform::InterruptRequest interrupt;
    EXPECT_FALSE(interrupt.requested());
    std::raise(SIGINT);
    EXPECT_TRUE(interrupt.requested());
    std::raise(SIGINT);  // a second one during the clean-up still only sets the flag
    EXPECT_TRUE(interrupt.requested());
  }
  struct sigaction after = {};
  ::sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
  platform::InterruptRequest next;
  EXPECT_FALSE(next.requested());
}

TEST(Terminal, PipesAndDirectories) {
  std::FILE *file = std::tmpfile();
  EXPECT_FALSE(platform::isTerminal(file));
  std::fclose(file);
  EXPECT_TRUE(platform::isDirectory("/"));
  EXPECT_FALSE(platform::isDirectory("/proc/self/status"));
  EXPECT_FALSE(platform::isDirectory("/nonexistent"));
}

}  // namespace
