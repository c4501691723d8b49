#include "platform/terminal.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <iterator>

namespace platform {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void noteInterrupt(int) { g_interrupted = 1; }

// Ended as Ctrl+C is: a closed terminal or ssh (SIGHUP), `timeout` and `systemctl stop` (SIGTERM).
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous[std::size(kEndingSignals)];

}  // namespace

bool isTerminal(std::FILE *stream) noexcept { return isTerminal(::fileno(stream)); }

bool isTerminal(int fd) noexcept { return fd >= 0 && ::isatty(fd) == 1; }

bool isDirectory(const std::string &path) noexcept {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

InterruptRequest::InterruptRequest() {
  g_interrupted = 0;
  struct sigaction action = {};
  action.sa_handler = noteInterrupt;
  sigemptyset(&action.sa_mask);
  // Every Ctrl+C only sets the flag: a second one during the clean-up must not leave the
  // temporary file behind.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) ::sigaction(kEndingSignals[i], &action, &g_previous[i]);
}

InterruptRequest::~InterruptRequest() {
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) ::sigaction(kEndingSignals[i], &g_previous[i], nullptr);
}

bool InterruptRequest::requested() const noexcept { return g_interrupted != 0; }

}  // namespace platform
