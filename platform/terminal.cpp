#include "platform/terminal.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void noteInterrupt(int) { g_interrupted = 1; }

struct sigaction g_previous;

}  // namespace

bool isTerminal(std::FILE *stream) noexcept { return ::isatty(::fileno(stream)) == 1; }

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
  ::sigaction(SIGINT, &action, &g_previous);
}

InterruptRequest::~InterruptRequest() { ::sigaction(SIGINT, &g_previous, nullptr); }

bool InterruptRequest::requested() const noexcept { return g_interrupted != 0; }

}  // namespace platform
