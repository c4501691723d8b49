// Ctrl+C and SIGTERM as a request to stop, for a long operation of the command line that must
// end cleanly (a scan whose temporary file is removed and whose old catalog stays).
#pragma once

namespace platform {

// While an InterruptRequest lives, SIGINT and SIGTERM only set its flag; the handlers before it
// come back when it ends. One at a time.
class InterruptRequest {
 public:
  InterruptRequest();
  ~InterruptRequest();
  InterruptRequest(const InterruptRequest &) = delete;
  InterruptRequest &operator=(const InterruptRequest &) = delete;

  bool raised() const noexcept;
};

}  // namespace platform
