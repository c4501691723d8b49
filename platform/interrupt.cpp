/*
 * Diverts SIGINT and SIGTERM to a flag that the running operation polls through raised().
 */
#include "platform/interrupt.h"

#include <signal.h>

namespace platform {

namespace {

volatile sig_atomic_t g_raised = 0;
struct sigaction g_previousInt, g_previousTerm;

void onSignal(int) { g_raised = 1; }

}  // namespace

InterruptRequest::InterruptRequest() {
  // Cleared before the handlers go in; clearing it afterwards could lose a signal that had just
  // arrived.
  g_raised = 0;
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &g_previousInt);
  ::sigaction(SIGTERM, &action, &g_previousTerm);
}

InterruptRequest::~InterruptRequest() {
  ::sigaction(SIGINT, &g_previousInt, nullptr);
  ::sigaction(SIGTERM, &g_previousTerm, nullptr);
}

bool InterruptRequest::raised() const noexcept { return g_raised != 0; }

}  // namespace platform
