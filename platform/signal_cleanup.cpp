#include "platform/signal_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <iterator>

namespace platform {

namespace {

// Read by the signal handler: only plain loads of pointers that stay valid while set.
constexpr int kSlots = 32;
std::atomic<const char *> g_temporaries[kSlots];

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeTemporariesAndEnd(int signal) {
  for (std::atomic<const char *> &slot : g_temporaries)
    if (const char *path = slot.load()) (void)::unlink(path);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

void removeTemporariesOnEndingSignals() {
  for (const int signal : kEndingSignals) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = removeTemporariesAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int other : kEndingSignals) sigaddset(&action.sa_mask, other);
    ::sigaction(signal, &action, nullptr);
  }
}

TemporaryName::TemporaryName(std::string path) : m_path(std::move(path)) {
  for (int slot = 0; slot < kSlots; ++slot) {
    const char *empty = nullptr;
    if (g_temporaries[slot].compare_exchange_strong(empty, m_path.c_str())) {
      m_slot = slot;
      return;
    }
  }
  // More at once than any command writes: this one is left to the next writer's clean-up.
}

TemporaryName::~TemporaryName() {
  if (m_slot >= 0) g_temporaries[m_slot].store(nullptr);
}

}  // namespace platform
